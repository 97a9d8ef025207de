#include <gtest/gtest.h>

#include "platform/AppRunner.h"

using namespace std::chrono;
using plk::NextFrameStart;

// Frames whose start is always a little late (sleeps wake up late, events take their time) still
// start on average once a budget; a long frame or a swap that waited is not made up in a burst.
TEST(FramePacing, LateWakeUpsAreMadeUpAndLongFramesAreNot) {
  const steady_clock::duration budget = duration_cast<steady_clock::duration>(duration<double>(1.0 / 60));
  const steady_clock::time_point t0{};
  steady_clock::time_point planned{}, start = t0;
  for (int i = 0; i < 600; ++i) {
    planned = NextFrameStart(planned, start, budget);
    start = planned + microseconds(150);  // woke up and pumped events late
  }
  EXPECT_NEAR(duration<double>(start - t0).count(), 600 * duration<double>(budget).count() + 150e-6, 1e-4)
      << "ten seconds of frames at 60 fps, not drifting to 59";

  // A frame 10 ms over its budget: the next one starts as soon as it can but no earlier than
  // 2 ms short of a budget after it.
  const steady_clock::time_point longStart = planned + budget + milliseconds(10);
  const steady_clock::time_point next = NextFrameStart(planned + budget, longStart, budget);
  EXPECT_EQ(next, longStart + budget - milliseconds(2));
  // A frame that started after a swap waited for the display never waits longer than a budget.
  const steady_clock::time_point early = planned - milliseconds(5);
  EXPECT_LE(NextFrameStart(planned + budget * 3, early, budget), early + budget);
}
