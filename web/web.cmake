# The browser build: the game's sources with emscripten, against the libraries that
# tools/web-prefix.sh built from Debian's source packages into PLINKRA_WEB_PREFIX.
set(PLINKRA_WEB_PREFIX "" CACHE PATH "the prefix tools/web-prefix.sh built")
if(NOT EXISTS "${PLINKRA_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "PLINKRA_WEB_PREFIX (${PLINKRA_WEB_PREFIX}) is not a finished web prefix")
endif()
set(PLINKRA_WEB_DATA "${CMAKE_BINARY_DIR}/data" CACHE PATH "the folder packed into plinkra.data")

set(PLINKRA_SOURCES "")
foreach(dir ${PLINKRA_SOURCE_DIRS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(APPEND PLINKRA_SOURCES ${found})
endforeach()
# Their desktop forms (curl, EGL, mallinfo2) give way to platform/web/; there is no Bullet here.
list(FILTER PLINKRA_SOURCES EXCLUDE REGEX
     "/platform/(ChildProcess|physics/BulletWorld)\\.cpp$")

set(web_compile -fexceptions)
add_library(plinkra_core STATIC ${PLINKRA_SOURCES})
target_include_directories(plinkra_core PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(plinkra_core SYSTEM PRIVATE
  ${PLINKRA_WEB_PREFIX}/include ${PLINKRA_WEB_PREFIX}/include/freetype2 ${PLINKRA_WEB_PREFIX}/include/libxml2
  ${PLINKRA_WEB_PREFIX}/include/stb ${PLINKRA_WEB_PREFIX}/include/bullet)
target_compile_options(plinkra_core PRIVATE -Wall -Wextra ${web_compile})
# Data is packed at the root of the page's file system.
target_compile_definitions(plinkra_core PUBLIC PLINKRA_SOURCE_DIR="/")

add_executable(plinkra app/main.cpp)
target_compile_options(plinkra PRIVATE -Wall -Wextra ${web_compile})
target_link_libraries(plinkra PRIVATE plinkra_core
  ${PLINKRA_WEB_PREFIX}/lib/libSDL2.a ${PLINKRA_WEB_PREFIX}/lib/libode.a
  ${PLINKRA_WEB_PREFIX}/lib/libfreetype.a ${PLINKRA_WEB_PREFIX}/lib/libxml2.a
  ${PLINKRA_WEB_PREFIX}/lib/libLinearMath.a)
set(web_link
  -fexceptions -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576 -sFETCH=1 -lidbfs.js -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_plinkra_run\",\"_plinkra_dump\",\"_plinkra_page_visible\",\"_plinkra_storage_synced\",\"_malloc\",\"_free\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"ccall\",\"UTF8ToString\"]"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json
  -sMODULARIZE=0 --preload-file ${PLINKRA_WEB_DATA}@/)
# SDL's Web Audio needs these two; in a file, since a "$" does not survive the generated rules.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_link_options(plinkra PRIVATE ${web_link})
# ./dev web rewrites the stamp whenever the data's content changes.
set_property(TARGET plinkra APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/data.stamp)
set_target_properties(plinkra PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")

# The physics benchmark in a page (web/bench.html), against the same program natively
# (build/plinkra_bench): tools/web-bench.cjs runs both and writes the ratios.
add_executable(plinkra_physics_bench bench/PhysicsBench.cpp)
target_include_directories(plinkra_physics_bench SYSTEM PRIVATE ${PLINKRA_WEB_PREFIX}/include)
target_compile_options(plinkra_physics_bench PRIVATE ${web_compile})
target_link_libraries(plinkra_physics_bench PRIVATE plinkra_core
  ${PLINKRA_WEB_PREFIX}/lib/libbenchmark_main.a ${PLINKRA_WEB_PREFIX}/lib/libbenchmark.a
  ${PLINKRA_WEB_PREFIX}/lib/libode.a ${PLINKRA_WEB_PREFIX}/lib/libLinearMath.a)
target_link_options(plinkra_physics_bench PRIVATE -fexceptions -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728 -sEXIT_RUNTIME=1 -sINVOKE_RUN=1)
set_target_properties(plinkra_physics_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
