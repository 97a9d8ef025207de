#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, ODE, FreeType, libxml2, Bullet's LinearMath)
# and the one the page's physics benchmark links (Google Benchmark) from Debian's source
# packages with emscripten, into a prefix that is built once per machine:
#   tools/web-prefix.sh PREFIX
# The sources come through apt-get source with a deb-src entry derived from the machine's own
# apt sources; the entry and its package lists live in a scratch folder that goes away after,
# also on failure. Nothing under /etc/apt is touched.
set -euo pipefail
prefix=${1:?usage: web-prefix.sh PREFIX}
# Raised whenever the libraries or their options change: ./dev web rebuilds what is missing.
recipe=2
jobs=${PLINKRA_JOBS:-6}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

work=$(mktemp -d "${TMPDIR:-/tmp}/plinkra-web-src.XXXXXX")
trap 'rm -rf "$work"' EXIT

# deb-src twins of the machine's deb entries, in both the deb822 and the one-line format.
srcs="$work/sources"
mkdir -p "$srcs/parts" "$work/lists/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  case "$f" in *.disabled*) continue ;; esac
  sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >"$srcs/parts/$(basename "$f")"
done
: >"$srcs/list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] || continue
  grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >>"$srcs/list" || true
done
apt_opts=(-o "Dir::Etc::sourcelist=$srcs/list" -o "Dir::Etc::sourceparts=$srcs/parts"
          -o "Dir::State::Lists=$work/lists" -o APT::Get::List-Cleanup=0)
echo "web-prefix: fetching the Debian source packages"
apt-get update -qq "${apt_opts[@]}"
(cd "$work" && apt-get source -qq "${apt_opts[@]}" libsdl2 ode freetype libxml2 bullet benchmark >/dev/null 2>&1)

src() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -n 1; }
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -Wno-dev)
build_one() {
  local name=$1 dir=$2
  shift 2
  [ -e "$prefix/.built-$name" ] && return 0  # a run that stopped half-way resumes here
  echo "web-prefix: building $name"
  emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log"; return 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log"; return 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log"; return 1; }
  touch "$prefix/.built-$name"
}

mkdir -p "$prefix"
build_one sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

# ODE in double precision, as Debian's libode. Its platform check knows no WebAssembly, and
# emscripten's CMake calls the processor x86, which would turn on x86 timer code.
ode=$(src ode)
sed -i 's/#elif defined(__linux__)$/#elif defined(__linux__) || defined(__EMSCRIPTEN__)/' \
  "$ode/build/config-default.h" "$ode/config.h.cmake.in"
sed -i 's/^if(CMAKE_SYSTEM_PROCESSOR MATCHES "i686/if(NOT EMSCRIPTEN AND CMAKE_SYSTEM_PROCESSOR MATCHES "i686/;
        s/^if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64/if(NOT EMSCRIPTEN AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64/' "$ode/CMakeLists.txt"
build_one ode "$ode" -DODE_DOUBLE_PRECISION=ON -DODE_WITH_DEMOS=OFF -DODE_WITH_TESTS=OFF \
  -DODE_NO_BUILTIN_THREADING_IMPL=ON -DODE_NO_THREADING_INTF=ON

build_one freetype "$(src freetype)" -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE

# libxml2 configures only with threads on; the game never starts one.
build_one libxml2 "$(src libxml2)" -DLIBXML2_WITH_THREADS=ON -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_LZMA=OFF \
  -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_TESTS=OFF \
  -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF

# Of Bullet only LinearMath, for its convex hulls: the page's physics is ODE.
if [ ! -e "$prefix/.built-bullet" ]; then
  echo "web-prefix: building bullet's LinearMath"
  bullet=$(src bullet)
  emcmake cmake -S "$bullet" -B "$work/build-bullet" "${common[@]}" -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF >"$work/bullet.log" 2>&1 || { tail -n 30 "$work/bullet.log"; exit 1; }
  cmake --build "$work/build-bullet" -j "$jobs" --target LinearMath >>"$work/bullet.log" 2>&1 ||
    { tail -n 30 "$work/bullet.log"; exit 1; }
  mkdir -p "$prefix/include/bullet/LinearMath" "$prefix/lib"
  cp "$bullet"/src/LinearMath/*.h "$prefix/include/bullet/LinearMath/"
  cp "$(find "$work/build-bullet" -name 'libLinearMath*.a' | head -n 1)" "$prefix/lib/libLinearMath.a"
  touch "$prefix/.built-bullet"
fi

# Google Benchmark, for the physics benchmark in the page against the same one natively.
build_one benchmark "$(src benchmark)" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
  -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF -DGIT_VERSION="$(basename "$(src benchmark)" | sed "s/^benchmark-//")"

# Header-only libraries come from the machine's own Debian packages.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/include/stb "$prefix/include/"
echo "$recipe" >"$prefix/.complete"
echo "web-prefix: done in $prefix"
