/*
 * Drives named calls, repeating calls and sequences by ticking a scene in fixed steps of 1/60 s,
 * then checks what ran and in which frame. Callbacks leave their mark in a component's counter, a
 * string or a list of frame numbers. The fixture resets the clock before each test, so frame
 * numbers can be compared as absolute values.
 */
#include "platform/Scheduler.h"

#include "tests/platform/SceneFixture.h"

namespace plk {

struct Counter : Component {
  int fired = 0;
};

using SchedulerTest = SceneTest;

// A table of cases; steps in whole ticks so the clock cannot drift.
TEST_F(SchedulerTest, NamedCallsFireOnceUnlessCancelled) {
  struct Case {
    const char* label;
    int delayTicks;
    // Ticks are counted from 1, so -1 means no cancel.
    int cancelAtTick;
    int ticks;
    int expected;
  };
  const Case cases[] = {
      {"fires when the delay elapses", 4, -1, 4, 1},
      {"not a tick early", 4, -1, 3, 0},
      {"zero delay fires on the next tick", 0, -1, 1, 1},
      {"zero delay does not fire in the frame it was scheduled", 0, -1, 0, 0},
      {"cancelled before it is due", 4, 2, 8, 0},
      {"cancel after firing is harmless", 2, 5, 8, 1},
      {"one second at 60 Hz fires on tick 60", 60, -1, 60, 1},
      {"one second at 60 Hz not on tick 59", 60, -1, 59, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* counter = scene().CreateObject("c")->AddComponent<Counter>();
    counter->Invoke("Spawn", c.delayTicks * kDt, [counter] { ++counter->fired; });
    for (int t = 1; t <= c.ticks; ++t) {
      // The cancel comes before its tick is run, so a cancel at tick 2 takes effect after one
      // elapsed tick.
      if (t == c.cancelAtTick) counter->CancelInvoke("Spawn");
      Frames(1);
    }
    EXPECT_EQ(counter->fired, c.expected);
    Scene::Destroy(&counter->gameObject());
    Frames(1);
  }
}

TEST_F(SchedulerTest, SameNameTwiceKeepsBothAndCancelRemovesEvery) {
  auto* c = scene().CreateObject("bowl")->AddComponent<Counter>();
  // The last call is due at 29 * 0.025 = 0.725 s, inside the second simulated below.
  for (int i = 0; i < 30; ++i) c->Invoke("spawnBall", 0.025 * i, [c] { ++c->fired; });
  EXPECT_TRUE(c->IsInvoking("spawnBall"));
  Simulate(1.0);
  EXPECT_EQ(c->fired, 30);
  EXPECT_FALSE(c->IsInvoking("spawnBall"));

  c->fired = 0;
  c->Invoke("a", 0.5, [c] { ++c->fired; });
  c->Invoke("a", 0.6, [c] { ++c->fired; });
  // Adding 10 instead of 1 tells the calls apart: a total of 10 means "b" ran and neither "a" did.
  c->Invoke("b", 0.5, [c] { c->fired += 10; });
  c->CancelInvoke("a");
  EXPECT_FALSE(c->IsInvoking("a"));
  Simulate(1.0);
  EXPECT_EQ(c->fired, 10);
}

// Calls due at the same moment run in the order they were scheduled, whichever was added with
// the longer delay.
TEST_F(SchedulerTest, CallsDueTogetherRunInTheOrderScheduled) {
  auto* c = scene().CreateObject("order")->AddComponent<Counter>();
  std::string ran;
  c->Invoke("c", 0.25, [&] { ran += 'c'; });
  c->Invoke("a", 0.25, [&] { ran += 'a'; });
  c->Invoke("b", 0.25, [&] { ran += 'b'; });
  auto* other = scene().CreateObject("other")->AddComponent<Counter>();
  // A call from another component joins the same order, so "d" comes last. The expected "cabd"
  // also rules out sorting by name.
  other->Invoke("d", 0.25, [&] { ran += 'd'; });
  Simulate(0.5);
  EXPECT_EQ(ran, "cabd");
}

// Zero delay from inside a frame, from an Update or from another call, waits for the next frame.
struct SchedulesOnFirstUpdate : Component {
  int updates = 0, fired = 0;
  void Update() override {
    // Only the first Update schedules, so fired stays at 1 however many frames follow.
    if (updates++ == 0) Invoke("now", 0, [this] { ++fired; });
  }
};

TEST_F(SchedulerTest, ACallScheduledDuringAFrameRunsOnTheNextFrame) {
  auto* u = scene().CreateObject("updater")->AddComponent<SchedulesOnFirstUpdate>();
  Frames(1);
  EXPECT_EQ(u->fired, 0) << "scheduled by this frame's Update";
  Frames(1);
  EXPECT_EQ(u->fired, 1);

  auto* c = scene().CreateObject("chain")->AddComponent<Counter>();
  std::vector<int64_t> at;
  c->Invoke("first", 0, [&] {
    at.push_back(Time::frameCount());
    c->Invoke("second", 0, [&] { at.push_back(Time::frameCount()); });
  });
  // Two frames are enough for both calls; the third would show up any extra run in the size check.
  Frames(3);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[1], at[0] + 1) << "scheduled by a call of this frame";
}

TEST_F(SchedulerTest, RepeatingReentrantInactiveAndDestroyed) {
  auto* c = scene().CreateObject("pulse")->AddComponent<Counter>();
  // The first delay is 0 and the interval 0.5 s; 1.6 s stops well short of the fifth call at 2.0.
  c->InvokeRepeating("Pulse", 0, 0.5, [c] { ++c->fired; });
  Simulate(1.6);  // at 0, 0.5, 1.0, 1.5
  EXPECT_EQ(c->fired, 4);

  // A call that cancels itself and schedules another.
  c->CancelInvoke();
  c->fired = 0;
  c->Invoke("first", 0.1, [c] {
    ++c->fired;
    // Cancelling its own name while running must neither disturb the call in progress nor block
    // the one scheduled next: 1 + 100 gives 101.
    c->CancelInvoke("first");
    c->Invoke("second", 0, [c] { c->fired += 100; });
  });
  Simulate(0.2);
  EXPECT_EQ(c->fired, 101);

  // Runs while inactive; dropped when destroyed.
  c->fired = 0;
  c->gameObject().SetActive(false);
  c->Invoke("x", 0.1, [c] { ++c->fired; });
  Simulate(0.2);
  EXPECT_EQ(c->fired, 1);
  // The flag lives outside the component, so it can still be read after the object has been
  // destroyed.
  bool ran = false;
  c->Invoke("y", 0.1, [&ran] { ran = true; });
  Scene::Destroy(&c->gameObject());
  Simulate(0.3);
  EXPECT_FALSE(ran);
}

TEST_F(SchedulerTest, SequencesWaitFramesTimesAndConditions) {
  auto* c = scene().CreateObject("loader")->AddComponent<Counter>();
  bool ready = false;
  std::vector<int64_t> at;
  // The steps run strictly one after another, each wait starting when the step before it is done.
  // The recorded frame numbers show when each wait ended.
  scene().StartSequence(c)
      .WaitFrames(1)
      .Do([&] { at.push_back(Time::frameCount()); })
      .Wait(0.5)
      .Do([&] { at.push_back(Time::frameCount()); })
      .WaitUntil([&] { return ready; })
      .Do([&] { at.push_back(Time::frameCount()); });
  Frames(1);  // the sequence starts in this frame
  Frames(1);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_EQ(at[0], 2);
  Simulate(0.5);
  ASSERT_EQ(at.size(), 2u);
  // Half a second is 30 ticks, counted from frame 2 where the first step ran: 2 + 30 = 32.
  EXPECT_EQ(at[1], 32);
  // With the condition still false the sequence must hold, however many frames pass.
  Frames(10);
  EXPECT_EQ(at.size(), 2u);
  ready = true;
  Frames(1);
  EXPECT_EQ(at.size(), 3u);

  bool after = false;
  // The sequence belongs to c, so destroying c's object before the 0.1 s are up must drop the
  // remaining steps.
  scene().StartSequence(c).Wait(0.1).Do([&] { after = true; });
  Scene::Destroy(&c->gameObject());
  Simulate(0.5);
  EXPECT_FALSE(after);
}

}  // namespace plk
