/*
 * Checks that a StaticMover animates its object as its type string dictates, by running simulated
 * frames and reading the position or y angle back. Timed motions are sampled through RunTo, which
 * counts frames from the moment MakeMover built the latest object, while the per-frame spins and
 * the knock test step frames directly. Because that counter is shared, a test that uses RunTo
 * follows one mover at a time and visits its instants in rising order.
 */
#include "playfield/StaticMover.h"

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "tests/platform/SceneFixture.h"

namespace {

class StaticMoverTest : public plk::SceneTest {
 protected:
  // The object stays inactive until its pose and `myType` are set, so the mover first becomes
  // active with both in place. Making a mover also restarts the frame count that RunTo works from.
  plk::GameObject* MakeMover(const std::string& type, plk::Vec3 at = {}, plk::Vec3 euler = {}) {
    plk::GameObject* o = scene().CreateObject("mover " + type);
    o->SetActive(false);
    o->SetLocalPosition(at);
    o->SetLocalEulerAngles(euler);
    o->AddComponent<StaticMover>()->myType = type;
    o->SetActive(true);
    framesSinceMade_ = 0;
    return o;
  }
  // Runs whole frames up to `seconds` after the last mover was made.
  void RunTo(double seconds) {
    // The absolute time is rounded, not each step, so rounding errors do not add up over several
    // instants. Only the difference is then run: going from 0.5 s to 1 s runs half a second of
    // frames. An earlier instant than the last would give a negative count.
    long target = std::lround(seconds / kDt);
    Frames(static_cast<int>(target - framesSinceMade_));
    framesSinceMade_ = target;
  }
  long framesSinceMade_ = 0;
};

enum class Read { Y, X, Z };
float ReadOf(const plk::GameObject* o, Read r) {
  switch (r) {
    case Read::Y: return o->localEulerAngles().y;
    case Read::X: return o->localPosition().x;
    case Read::Z: return o->localPosition().z;
  }
  return 0;
}

TEST_F(StaticMoverTest, EveryTimedMotionIsWhereItShouldBeAtItsInstants) {
  struct Instant { double t; Read read; float value; };
  struct Case { const char* type; plk::Vec3 start; Instant at[5]; };
  // The motions loop, so later instants repeat earlier ones: "1c" climbs to 24.2 at 1 s, is back
  // at 0 at 2 s and is halfway up again at 2.5 s. "14b0" also has a rest, which its zeros at 1 s
  // and 1.9 s pin down.
  const Case cases[] = {
      {"1c", {}, {{0.5, Read::Y, 12.1f}, {1, Read::Y, 24.2f}, {1.5, Read::Y, 12.1f}, {2, Read::Y, 0}, {2.5, Read::Y, 12.1f}}},
      {"11b", {}, {{0.5, Read::Y, 15}, {1, Read::Y, 30}, {1.5, Read::Y, 15}, {2, Read::Y, 0}, {3, Read::Y, 30}}},
      // ease-in-out-quad: a quarter of the way in time is an eighth of the way
      {"boss7a", {}, {{1.25, Read::Y, 45}, {2.5, Read::Y, 180}, {3.75, Read::Y, 315}, {7.5, Read::Y, 180}, {10, Read::Y, 0}}},
      {"15b", {}, {{1.25, Read::Y, 22.5f}, {2.5, Read::Y, 90}, {5, Read::Y, 180}, {7.5, Read::Y, 90}, {10, Read::Y, 0}}},
      {"12c", {}, {{1, Read::X, 0.235f}, {2, Read::X, 0.47f}, {3, Read::X, 0.235f}, {4, Read::X, 0}, {6, Read::X, 0.47f}}},
      {"boss2", {}, {{1, Read::X, 0.2145f}, {2, Read::X, 0.429f}, {4, Read::X, 0}, {5, Read::X, 0.2145f}, {6, Read::X, 0.429f}}},
      {"14b0", {}, {{0.25, Read::X, -0.082f}, {0.5, Read::X, -0.164f}, {1, Read::X, 0}, {1.9, Read::X, 0}, {2.5, Read::X, -0.164f}}},
      {"14b1", {}, {{0.5, Read::X, 0.164f}, {1, Read::X, 0}, {2.5, Read::X, 0.164f}, {3, Read::X, 0}, {4.5, Read::X, 0.164f}}},
      {"3c", {}, {{0.5, Read::Z, 0.542f}, {1, Read::Z, 0.542f}, {1.5, Read::Z, 0.764f}, {3, Read::Z, 0.542f}, {4, Read::Z, 0.764f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    plk::GameObject* o = MakeMover(c.type, c.start);
    for (const Instant& i : c.at) {
      SCOPED_TRACE(testing::Message() << "at " << i.t << " s");
      RunTo(i.t);
      float v = ReadOf(o, i.read);
      // An angle that should be 0 may read back just under 360. 359.98 becomes -0.02 and passes,
      // and no expected angle is near enough to the threshold to be changed, the largest being
      // 315.
      if (i.read == Read::Y && v > 359.5f) v -= 360;
      EXPECT_NEAR(v, i.value, i.read == Read::Y ? 0.05f : 1e-4f);
    }
    plk::Scene::Destroy(o);
  }
}

TEST_F(StaticMoverTest, Boss10DrawsItsRectangleAndStartsTheNextLapAtTenSeconds) {
  plk::GameObject* o = MakeMover("boss10");
  struct Corner { double t; float x, z; };
  // The first leg starts from the origin, but the next lap starts from the fourth corner. At 11.25
  // s the object is halfway from x -0.441 to 0.505, which is 0.032, with z held at 0.439.
  const Corner corners[] = {{2.5, 0.505f, 0}, {5, 0.505f, -0.535f}, {7.5, -0.441f, -0.535f}, {10, -0.441f, 0.439f},
                            {11.25, 0.032f, 0.439f}, {12.5, 0.505f, 0.439f}, {15, 0.505f, -0.535f}};
  for (const Corner& c : corners) {
    SCOPED_TRACE(c.t);
    RunTo(c.t);
    EXPECT_NEAR(o->localPosition().x, c.x, 1e-3);
    EXPECT_NEAR(o->localPosition().z, c.z, 1e-3);
  }
}

TEST_F(StaticMoverTest, Boss4SwingsBetweenItsDepthAndDepthLessAndNeighboursStartOutOfStep) {
  // A fixed seed makes the random start delays the same on each run, so the distance between the
  // two movers is repeatable.
  plk::Random::InitState(3);
  plk::GameObject* a = MakeMover("boss4", {0, 0, 1});
  plk::GameObject* b = MakeMover("boss4", {0, 0, 1});
  float lo = 1, hi = 1, maxApart = 0;
  // The delays are random, so the moments of the extremes are not known beforehand. Every frame is
  // sampled and the lowest and highest depth kept: from 1 down to 0.87, a swing of 0.13.
  for (int f = 0; f < 6 * 60; ++f) {
    Frames(1);
    lo = std::min(lo, a->localPosition().z);
    hi = std::max(hi, a->localPosition().z);
    maxApart = std::max(maxApart, std::fabs(a->localPosition().z - b->localPosition().z));
  }
  EXPECT_NEAR(lo, 0.87f, 1e-3);
  EXPECT_NEAR(hi, 1.0f, 1e-3);
  EXPECT_GT(maxApart, 0.01f) << "random start delays";
}

TEST_F(StaticMoverTest, PerFrameSpinsFollowTheFrameAndWrap) {
  struct Case { const char* type; float startY; float expected[4]; };
  // Each expected value is one frame's step further on: "2c" adds 3 degrees, so 359 is followed by
  // 362, read as 2, and "17a" adds 0.4, so 359.9 is followed by 0.3.
  const Case cases[] = {
      {"2c", 350, {353, 356, 359, 2}},
      {"4c", 10, {10.4f, 10.8f, 11.2f, 11.6f}},
      {"17a", 359.5f, {359.9f, 0.3f, 0.7f, 1.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    plk::GameObject* o = MakeMover(c.type, {}, {0, c.startY, 0});
    for (float want : c.expected) {
      Frames(1);
      EXPECT_NEAR(o->localEulerAngles().y, want, 1e-3);
      EXPECT_NEAR(o->localEulerAngles().x, 0, 1e-3);
    }
    plk::Scene::Destroy(o);
  }
}

TEST_F(StaticMoverTest, Boss7TurnsWhenKnockedButStaysInPlaceAndUpright) {
  for (const char* type : {"boss7", "boss8"}) {
    SCOPED_TRACE(type);
    plk::GameObject* o = MakeMover(type, {0.2f, 0, 0.3f});
    o->SetLocalPosition({0.25f, 0.05f, 0.31f});  // a ball knocks it
    o->SetLocalEulerAngles({12, 40, 5});
    Frames(1);
    EXPECT_NEAR(o->localPosition().x, 0.2f, 1e-5);
    EXPECT_NEAR(o->localPosition().y, 0, 1e-5);
    EXPECT_NEAR(o->localPosition().z, 0.3f, 1e-5);
    plk::Vec3 e = o->localEulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    // Only a y angle clearly away from zero is required, which tells a kept turn from a full reset
    // of the rotation.
    EXPECT_GT(std::fabs(e.y), 1) << "the turn about y is kept";
  }
}

TEST_F(StaticMoverTest, UnknownOrMiscasedTypeLeavesTheObjectStill) {
  // These include near misses of working types: "2C" differs from "2c" only in case, and "14b" is
  // a mere prefix of "14b0" and "14b1". Matching must therefore be exact and on the whole string.
  for (const char* type : {"", "2C", "boss11", "14b"}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(StaticMover::IsKnownType(type));
    plk::GameObject* o = MakeMover(type, {0.1f, 0, 0.2f}, {0, 30, 0});
    Frames(120);
    EXPECT_NEAR(o->localPosition().x, 0.1f, 1e-6);
    EXPECT_NEAR(o->localPosition().z, 0.2f, 1e-6);
    EXPECT_NEAR(o->localEulerAngles().y, 30, 1e-4);
  }
  // The positive case shows that the lookup does not simply refuse everything.
  EXPECT_TRUE(StaticMover::IsKnownType("boss10"));
}

}  // namespace
