/*
 * Checks a queue of delayed calls: After takes a delay, and Run takes the current time and makes
 * the calls that are due.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/SdkTimeline.h"

namespace plk {

TEST(SdkTimeline, RunsDueCallsInOrderAndDefersCallsQueuedWhileRunning) {
  SdkTimeline t;
  std::string order;
  t.After(0.5, [&] { order += "b"; });
  t.After(0.2, [&] { order += "a"; });
  t.After(0.5, [&] { order += "c"; });  // same due time: queue order
  t.After(1.0, [&] { order += "late"; });
  t.After(0, [&] {
    order += "0";
    t.After(0, [&] { order += "queued-inside"; });
  });
  EXPECT_EQ(order, "") << "nothing runs inside the code that queued it";
  t.Run(0.6);
  EXPECT_EQ(order, "0abc");
  // The time is absolute, so repeating 0.6 adds nothing and the call due at 1.0 still waits.
  t.Run(0.6);
  EXPECT_EQ(order, "0abcqueued-inside");
  t.Run(1.0);
  EXPECT_EQ(order, "0abcqueued-insidelate");
  EXPECT_EQ(t.Pending(), 0u);
}

TEST(SdkTimeline, ResetFromInsideACallDropsTheRest) {
  SdkTimeline t;
  int ran = 0;
  t.After(0.1, [&] {
    ++ran;
    t.Reset();
  });
  t.After(0.2, [&] { ++ran; });
  // Both calls are due by 1.0, but the first empties the queue before the second gets its turn.
  t.Run(1.0);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(t.Pending(), 0u);
}

}  // namespace plk
