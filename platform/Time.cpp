/*
 * Keeps the game clock, which can be scaled or held, apart from the unscaled, real and wall
 * clocks.
 */
#include "platform/Time.h"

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
  // Adds the zone's offset at that moment, 7200 for UTC+2, so the result is no longer a true epoch
  // time.
  return utc + static_cast<double>(local.tm_gmtoff);
}

void Time::BeginFrame(double unscaledDelta) {
  ++frame_;
  unscaledTime_ += unscaledDelta;
  // At scale 0.5 a frame of 0.02 s moves game time by 0.01.
  delta_ = held_ ? 0 : unscaledDelta * timeScale_;
  time_ += delta_;
}

void Time::Reset() {
  time_ = delta_ = unscaledTime_ = 0;
  timeScale_ = 1;
  fixedDelta_ = 1.0 / 120.0;
  frame_ = 0;
  pinned_ = held_ = false;
  pinnedUtc_ = 0;
}

}  // namespace plk
