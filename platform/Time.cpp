/*
 * Advances the unscaled, game and play clocks together once a frame and reads the wall clock, real
 * or pinned. Hold edits lists of reasons that BeginFrame consults, so a hold shows in the deltas
 * from the next frame. All state is static, and Reset restores everything but the real-time
 * origin.
 */
#include "platform/Time.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace plk {

namespace {
const auto kStart = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

double Time::UtcNow() {
  if (pinned_) return pinnedUtc_;
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

double Time::LocalNow() {
  double utc = UtcNow();
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  localtime_r(&t, &local);
  return utc + static_cast<double>(local.tm_gmtoff);
}

// Each delta feeds the next, so the order matters: a 0.02 s frame at time scale 0.5 adds 0.02 to
// unscaled time and 0.01 to game time, and play time gets that 0.01 or, while held, nothing.
void Time::BeginFrame(double unscaledDelta) {
  ++frame_;
  unscaledTime_ += unscaledDelta;
  delta_ = held() ? 0 : unscaledDelta * timeScale_;
  time_ += delta_;
  playDelta_ = playHeld() ? 0 : delta_;
  playTime_ += playDelta_;
}

void Time::Hold(Clock clock, const std::string& reason, bool on) {
  if (clock == Clock::Unscaled) return;
  std::vector<std::string>& holds = clock == Clock::Game ? gameHolds_ : playHolds_;
  auto it = std::find(holds.begin(), holds.end(), reason);
  if (on && it == holds.end()) holds.push_back(reason);
  if (!on && it != holds.end()) holds.erase(it);
}

bool Time::Holding(Clock clock, const std::string& reason) {
  const std::vector<std::string>& holds = clock == Clock::Game ? gameHolds_ : playHolds_;
  return std::find(holds.begin(), holds.end(), reason) != holds.end();
}

void Time::Reset() {
  time_ = delta_ = unscaledTime_ = playTime_ = playDelta_ = 0;
  gameHolds_.clear();
  playHolds_.clear();
  timeScale_ = 1;
  fixedDelta_ = 1.0 / 120.0;
  frame_ = 0;
  pinned_ = false;
  pinnedUtc_ = 0;
}

}  // namespace plk
