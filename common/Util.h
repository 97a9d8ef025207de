#pragma once
#include <cstdint>
#include <limits>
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
  // value + delta held at the ends of T's range: a saved value may already sit at the top.
  template <class T>
  static T AddClamped(T value, int64_t delta) {
    int64_t sum = 0;
    if (__builtin_add_overflow(static_cast<int64_t>(value), delta, &sum))
      return delta > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    if (sum > static_cast<int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (sum < static_cast<int64_t>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(sum);
  }
  static void Setup() {}
  static void Reset() { vibrationIsLocked = false; }  // for tests
};
