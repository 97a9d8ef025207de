#include "platform/WaitClock.h"

#include <algorithm>
#include <chrono>

namespace plk {
namespace {

constexpr double kHeldRealWait = 0.001;  // s a wait step blocks on a held clock: lets the worker run

bool gHeld = false;  // main thread only, like every reader of the clock
double gHeldNow = 0;

double Machine() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

double WaitClock::Now() {
  return gHeld ? gHeldNow : Machine();
}

double WaitClock::RealSeconds(double seconds) {
  return gHeld ? std::min(seconds, kHeldRealWait) : seconds;
}

void WaitClock::Hold() {
  if (gHeld) return;
  gHeldNow = Machine();
  gHeld = true;
}

void WaitClock::Advance(double seconds) {
  gHeldNow += std::max(0.0, seconds);
}

void WaitClock::Release() {
  gHeld = false;
}

bool WaitClock::held() {
  return gHeld;
}

}  // namespace plk
