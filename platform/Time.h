#pragma once
#include <cstdint>

namespace plk {

// The game clock. The scene advances it once a frame; scheduled calls, sequences and tweens all
// read it, so a paused clock (timeScale 0) pauses all of them. Seconds as doubles: float sums drift.
class Time {
 public:
  static double time() { return time_; }                // game seconds since start
  static float deltaTime() { return static_cast<float>(delta_); }
  static double deltaTimeExact() { return delta_; }
  static double unscaledTime() { return unscaledTime_; }
  static int64_t frameCount() { return frame_; }
  static double timeScale() { return timeScale_; }
  static void SetTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
  // Held, the game clock stands still whatever the scale (a full-screen ad covers the game);
  // the unscaled clock and the frame count run on.
  static void SetHeld(bool held) { held_ = held; }
  static bool held() { return held_; }
  static double fixedDeltaTime() { return fixedDelta_; }
  static void SetFixedDeltaTime(double s) { fixedDelta_ = s; }
  static double realtimeSinceStartup();

  // Wall clocks, seconds since the Unix epoch; tests and the harness may shift or pin them.
  static double UtcNow();
  static double LocalNow();  // UTC plus the local zone's offset
  static void PinClock(double utcSeconds) { pinned_ = true; pinnedUtc_ = utcSeconds; }
  static void UnpinClock() { pinned_ = false; }
  static void AdvancePinnedClock(double s) { pinnedUtc_ += s; }
  static bool clockPinned() { return pinned_; }

  // Called by the scene at the start of each frame with the frame's real duration.
  static void BeginFrame(double unscaledDelta);
  static void Reset();

 private:
  static inline double time_ = 0, delta_ = 0, unscaledTime_ = 0, timeScale_ = 1, fixedDelta_ = 1.0 / 120.0;
  static inline int64_t frame_ = 0;
  static inline bool pinned_ = false, held_ = false;
  static inline double pinnedUtc_ = 0;
};

}  // namespace plk
