#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/sdk/Haptics.h"

// Small game-wide helpers: haptics with their 0.1 s lock, colours, random numbers, screen shake.
class Util {
 public:
  static inline bool vibrationIsLocked = false;
  // Plays `pattern` when vibration is on in the save record and no haptic played in the last 0.1 s.
  static void Vibrate(plk::HapticPattern pattern);
  // "#" + hex read as an HTML colour ("RRGGBB" or "RRGGBBAA"); white when it does not parse.
  static plk::Color GetColor(const std::string& hex, float alpha);
  static int Rand(int n);  // uniform in [0, n)
  static void ScreenShake();
  static void Setup() {}
  static void Reset() { vibrationIsLocked = false; }  // for tests
};
