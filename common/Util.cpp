/*
 * Static helpers for guarded haptics, hex colour parsing, random integers and a camera shake.
 * Vibration and shake reach the game controller through gv::core and do without it while that
 * pointer is null.
 */
#include "common/Util.h"

#include "common/CoreApi.h"
#include "common/Services.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/Log.h"

void Util::Vibrate(plk::HapticPattern pattern) {
  if (vibrationIsLocked || !pd::saveData || !pd::saveData->haptics) return;
  Services::sdk().haptics.Play(pattern);
  if (gv::core) gv::core->VibrationLock();
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Two hex digits make one channel, so "ff8000" gives 1, 128/255 (about 0.5) and 0. Opacity comes
// from the alpha argument, also on failure.
plk::Color Util::GetColor(const std::string& hex, float alpha) {
  plk::Color c{1, 1, 1, alpha};
  if (hex.size() != 6 && hex.size() != 8) {
    plk::Log::Warning("Not a colour: \"" + hex + "\"");
    return c;
  }
  float parts[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      plk::Log::Warning("Not a colour: \"" + hex + "\"");
      return c;
    }
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {parts[0], parts[1], parts[2], alpha};
}

int Util::Rand(int n) {
  return plk::Random::Range(0, n);
}

void Util::ScreenShake() {
  if (gv::core) gv::core->ShakeCamera();
}
