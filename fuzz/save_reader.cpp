// A save file from the data folder, whatever its bytes: read, mended or refused, never an overrun;
// whatever is read writes back to a file that reads again without mending.
#include <cstdio>
#include <cstdlib>

#include "common/SaveDataCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::vector<std::string> repairs;
  std::optional<SaveData> read = SaveDataCodec::Decode(std::vector<uint8_t>(data, data + size), error, &repairs);
  if (!read) return 0;
  std::vector<uint8_t> written = SaveDataCodec::Encode(*read);
  std::vector<std::string> again;
  if (!SaveDataCodec::Decode(written, error, &again) || !again.empty()) {
    std::fprintf(stderr, "a save read from this input does not read back: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
