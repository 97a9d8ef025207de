// An answer of the configuration service, whatever its text, applied to the dynamic variables.
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "remoteconfig/DVR.h"
#include "remoteconfig/JSONUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plk::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plk::Log::Reset();
  plk::Prefs::Reset();  // in memory only: no file is set
  DVR::Reset();
  NBSDK::JSONUtils::ExtractIDAndUpdateDynamicVariables(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
