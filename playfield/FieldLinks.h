#pragma once
#include <functional>

// The controller's operations that the touch layer and the stage pieces call. The controller
// wires them when it builds the scene; tests record them. An unset link is skipped.
struct FieldLinks {
  std::function<void()> startScreenClosed;  // Core.StartScreenClosed
  std::function<void()> addKey;             // Core.AddKey
  std::function<void()> lostBall;           // Core.LostBall

  static FieldLinks& Get();
  static void Reset() { Get() = FieldLinks{}; }
};
