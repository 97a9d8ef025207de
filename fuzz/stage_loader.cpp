// A stage file, whatever its text, with the real stage files behind it for "extends": a stage the
// validator also survives, or a refusal that names the file.
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"
#include "playfield/StageLoader.h"
#include "playfield/StageValidator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plk::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plk::Log::Reset();
  static const StageLoader loader;
  std::string error;
  std::optional<StageDef> stage =
      loader.Parse("World0a", std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (stage) {
    StageValidator::Check(*stage);
  } else if (error.rfind("World0a.json: ", 0) != 0) {
    std::fprintf(stderr, "a refusal that does not name the file: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
