#pragma once

namespace plk {

// The clock that network waits, attempt time-outs and the launch's cap run on: the machine's
// steady clock, or one that stands still until a test advances it. Seconds.
class WaitClock {
 public:
  static double Now();
  // How long to really block for a wait step of `seconds` on this clock: all of it on the
  // machine's clock; a moment on a hand-advanced one, whose time passes only when advanced.
  static double RealSeconds(double seconds);

  // Tests: Hold() stops the clock where it is; Advance moves it; Release() returns to the machine.
  static void Hold();
  static void Advance(double seconds);
  static void Release();
  static bool held();
};

}  // namespace plk
