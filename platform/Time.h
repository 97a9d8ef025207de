#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plk {

// Which clock a timer, tween or per-frame reaction follows. The play clock is the game clock
// with the stage's own holds on top: it stands still while the game clock does and also while
// something over the stage holds play (a popup, the start screen waiting for the first touch).
enum class Clock : uint8_t { Game, Play, Unscaled };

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
  static double playTime() { return playTime_; }  // game seconds the stage has run
  static double playDeltaExact() { return playDelta_; }
  static double Now(Clock c) { return c == Clock::Game ? time_ : c == Clock::Play ? playTime_ : unscaledTime_; }
  // Holds by reason, each on one clock: a hold of the game clock (a full-screen ad covers the
  // game) stops the play clock too; a hold of the play clock leaves the game clock running. The
  // unscaled clock and the frame count never stop. Takes effect from the next frame.
  static void Hold(Clock clock, const std::string& reason, bool on);
  static bool Holding(Clock clock, const std::string& reason);
  static void SetHeld(bool held) { Hold(Clock::Game, "ad", held); }
  static bool held() { return !gameHolds_.empty(); }
  static bool playHeld() { return held() || !playHolds_.empty(); }
  static const std::vector<std::string>& playHolds() { return playHolds_; }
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
  static inline double playTime_ = 0, playDelta_ = 0;
  static inline int64_t frame_ = 0;
  static inline bool pinned_ = false;
  static inline std::vector<std::string> gameHolds_, playHolds_;
  static inline double pinnedUtc_ = 0;
};

}  // namespace plk
