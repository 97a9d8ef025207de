/*
 * Opens and closes the bowl in its "fill" and "complete" modes and checks the ball showers, the
 * shown value, the price badge, the placement and the hand-back to the controller. Showers run on
 * simulated time, so a test opens the bowl, advances the clock and then reads the balls and the
 * text. Balls and value carry over when a "fill" is closed, while closing in "complete" mode
 * empties the bowl; loops rely on this to start their cases afresh. The last test installs physics
 * to see where the balls settle.
 */
#include <set>

#include "PlayfieldFixture.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/TextMesh.h"
#include "common/FBRef.h"

namespace {

class BowlTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    bowl_ = Bowl::Build(scene());
    // Counts hand-backs in place of the controller. The lambda captures this, so it must not be
    // called once the fixture is gone.
    Bowl::links.finishBowl = [this] { ++finishCalls_; };
  }
  // Adds one for each kinematic body. Every entry is dereferenced, so call it only while all
  // listed balls exist.
  int Frozen() const {
    int n = 0;
    for (const auto& b : bowl_->balls) n += b->gameObject().GetComponent<plk::Rigidbody>()->isKinematic();
    return n;
  }
  // Skips empty entries and balls no longer under the bowl, so the result can be lower than
  // balls.size().
  int LiveBalls() const {
    int n = 0;
    for (const auto& b : bowl_->balls) n += b && b->gameObject().IsChildOf(&bowl_->gameObject());
    return n;
  }
  std::string Shown() const { return bowl_->coinTxt->text; }

  Bowl* bowl_ = nullptr;
  int finishCalls_ = 0;
};

// Two stages fill the bowl, the level's end completes it, closing empties it.
TEST_F(BowlTest, ShowsOneSegmentPerStageAndEmptiesAfterTheLevel) {
  struct Step {
    const char* mode;
    const char* shown;
    int balls;
  };
  // Each opening adds a segment worth 25 and 30 balls, so the third shows 75 with 90 balls.
  const Step steps[] = {{"fill", "25", 30}, {"fill", "50", 60}, {"complete", "75", 90}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.mode);
    bowl_->Open(s.mode);
    Simulate(5);
    EXPECT_EQ(Shown(), s.shown);
    EXPECT_EQ(LiveBalls(), s.balls);
    bowl_->Close();
    Frames(1);
  }
  EXPECT_EQ(bowl_->bowlValue, 0);
  EXPECT_TRUE(bowl_->balls.empty());
  // An empty list alone would not prove that the objects are gone, so the bowl's children are
  // counted by name too.
  int left = 0;
  for (auto& child : bowl_->gameObject().children()) left += child->name() == "Sphere";
  EXPECT_EQ(left, 0);
  bowl_->Open("fill");
  EXPECT_EQ(Shown(), "0");
}

TEST_F(BowlTest, ClosingAfterFillKeepsBallsAndValue) {
  bowl_->Open("fill");
  Simulate(5);
  bowl_->Close();
  Frames(1);
  EXPECT_FALSE(bowl_->gameObject().activeSelf());
  EXPECT_EQ(bowl_->bowlValue, 25);
  EXPECT_EQ(LiveBalls(), 30);
}

TEST_F(BowlTest, FillHandsBackToTheControllerAfter4Point3Seconds) {
  bowl_->Open("fill");
  // The two steps read the count at 4.28 s and 4.32 s, on either side of the 4.3 s deadline.
  Simulate(4.28);
  EXPECT_EQ(finishCalls_, 0);
  Simulate(0.04);
  EXPECT_EQ(finishCalls_, 1);
  bowl_->Close();  // the hand-back is the controller's: hiding the bowl before it cannot lose it
  bowl_->Open("complete");
  Simulate(6);
  EXPECT_EQ(finishCalls_, 1);
}

// Ball k of a shower spawns at start + k x spacing; the start is 0.2 s ("complete") or 1 s ("fill").
TEST_F(BowlTest, ShowerTimingByModeAndStage) {
  struct Case {
    const char* label;
    const char* mode;
    bool boss;
    double at;
    int balls;
  };
  // The boss spacing is 0.025 s: ball 149, counted from 0, falls at 0.2 + 149 x 0.025 = 3.925 s,
  // so 149 balls are out at 3.91 s. The normal cases fit a spacing of 0.05 s: ball 10 falls at 0.7
  // s and ball 11 at 0.75 s, which makes 11 by 0.725 s.
  const Case cases[] = {
      {"complete: nothing before 0.2 s", "complete", false, 0.18, 0},
      {"complete: 11 balls by 0.725 s", "complete", false, 0.725, 11},
      {"complete: all 30 by 1.75 s", "complete", false, 1.75, 30},
      {"fill: nothing before 1 s", "fill", false, 0.98, 0},
      {"fill: 11 balls by 1.525 s", "fill", false, 1.525, 11},
      {"boss: 149 balls before the last at 3.925 s", "complete", true, 3.91, 149},
      {"boss: all 150 by 4 s", "complete", true, 4.0, 150},
      {"boss: never more", "complete", true, 8.0, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    world_->isBoss = c.boss;
    bowl_->Open(c.mode);
    Simulate(c.at);
    EXPECT_EQ(LiveBalls(), c.balls);
    // Forces the mode whose closing empties the bowl, so that a "fill" case leaves no balls for
    // the next one.
    bowl_->savedMode = "complete";
    bowl_->Close();
    // Cases that stop early still have spawns pending; without this they would fall into the next
    // case.
    bowl_->CancelInvoke();
    Frames(1);
  }
}

TEST_F(BowlTest, BossShowerSpreadsBallsAndAddsThreeSegmentsAtOnce) {
  world_->isBoss = true;
  bowl_->Open("complete");
  // The shower starts at 0.2 s and the value jumps at 0.5 s, so 0.45 s is just before the jump and
  // 0.55 s just after.
  Simulate(0.45);
  EXPECT_EQ(Shown(), "0");
  Simulate(0.1);  // the value jumps 0.3 s after the shower starts
  EXPECT_EQ(Shown(), "75");
  Simulate(4);
  std::set<float> xs;
  for (const auto& b : bowl_->balls) {
    const plk::Vec3 p = b->gameObject().localPosition();
    EXPECT_LE(std::abs(p.x), Bowl::kBossSpawnHalfWidth);
    EXPECT_FLOAT_EQ(b->gameObject().localScale().x, Bowl::kBallScale);
    xs.insert(p.x);
  }
  // Asks for more than 100 different positions among 150 balls, which leaves room for chance
  // repeats but rules out a single column.
  EXPECT_GT(xs.size(), 100u);
}

TEST_F(BowlTest, NormalShowerDropsFromTheCentreWithTunedSegments) {
  tuning_.bowl_segment_value = 40;
  bowl_->Open("fill");
  Simulate(3);
  EXPECT_EQ(Shown(), "40");
  for (const auto& b : bowl_->balls) EXPECT_FLOAT_EQ(b->gameObject().localPosition().x, 0);
}

// "complete" freezes the balls gathered so far; only the new shower falls. "fill" lets them go.
TEST_F(BowlTest, ReopeningFreezesOnlyTheBallsAlreadyInside) {
  bowl_->Open("fill");
  Simulate(3);
  EXPECT_EQ(Frozen(), 0);
  bowl_->Close();
  bowl_->Open("fill");
  EXPECT_EQ(Frozen(), 0);
  Simulate(3);
  bowl_->Close();
  bowl_->Open("complete");
  // Read right after Open, before any new ball has spawned: these are the 30 + 30 balls of the two
  // fills. Later the list holds 90 and the frozen count is still 60, so the new 30 are free to
  // fall.
  EXPECT_EQ(Frozen(), 60);
  Simulate(3);
  EXPECT_EQ(bowl_->balls.size(), 90u);
  EXPECT_EQ(Frozen(), 60);
}

TEST_F(BowlTest, SpawnedBallsUseTheDefaultPhysicsMaterial) {
  bowl_->Open("complete");
  Simulate(1);
  ASSERT_FALSE(bowl_->balls.empty());
  for (const auto& b : bowl_->balls)
    EXPECT_FALSE(b->gameObject().GetComponent<plk::SphereCollider>()->material().has_value());
}

TEST_F(BowlTest, NoShowerForZeroOrNegativeCounts) {
  for (int amt : {0, -3}) {
    SCOPED_TRACE(amt);
    bowl_->SendBalls(amt);
    // The spawn is looked up by name, so this string must match the one the bowl schedules or the
    // check proves nothing.
    EXPECT_FALSE(bowl_->IsInvoking("spawnBall"));
  }
}

TEST_F(BowlTest, PriceBadgePopsAfterTheValueByMode) {
  struct Case {
    const char* mode;
    double hiddenAt, shownAt;
  };
  const Case cases[] = {{"complete", 1.15, 1.25}, {"fill", 2.95, 3.05}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    bowl_->Open(c.mode);
    Simulate(c.hiddenAt);
    EXPECT_FALSE(bowl_->bowlPrice->activeSelf());
    // The clock keeps running from hiddenAt, so only the difference is added; for "complete" that
    // is 1.25 - 1.15 = 0.1 s.
    Simulate(c.shownAt - c.hiddenAt);
    EXPECT_TRUE(bowl_->bowlPrice->activeSelf());
    Simulate(0.4);
    EXPECT_NEAR(bowl_->bowlPrice->localScale().x, 1, 1e-4);
    bowl_->Close();
    bowl_->CancelInvoke();
  }
}

TEST_F(BowlTest, PlacementByMode) {
  bowl_->Open("complete");
  Frames(1);
  EXPECT_NEAR(bowl_->gameObject().localPosition().z, -4.611f, 1e-4);
  EXPECT_NEAR(bowl_->gameObject().localScale().x, 0.8f, 1e-5);
  bowl_->Close();
  bowl_->Open("fill");
  Frames(1);
  EXPECT_NEAR(bowl_->gameObject().localScale().x, 1.7f, 1e-5);
  // In "fill" the bowl travels to its place, so the position is read after about a second and not
  // on the first frame.
  Simulate(1.05);
  const plk::Vec3 p = bowl_->gameObject().localPosition();
  EXPECT_NEAR(p.y, -0.92f, 1e-4);
  EXPECT_NEAR(p.z, -4.429f, 1e-4);
}

}  // namespace

namespace {

// With real bodies every shower lands and stays inside the bowl: none balance into a tower
// above the rim, none seep through the floor.
TEST_F(BowlTest, ShowerComesToRestInsideTheBowl) {
  plk::PhysicsSystem::Install(scene());
  struct Case {
    const char* label;
    const char* mode;
    bool boss;
    double seconds;
    size_t balls;
  };
  const Case cases[] = {{"complete", "complete", false, 5, 30},
                        {"fill, while the bowl rises", "fill", false, 6, 30},
                        {"boss", "complete", true, 8, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    world_->isBoss = c.boss;
    bowl_->Open(c.mode);
    Simulate(c.seconds);
    ASSERT_EQ(bowl_->balls.size(), c.balls);
    int outside = 0;
    for (const auto& b : bowl_->balls) {
      const plk::Vec3 p = b->gameObject().localPosition();  // bowl space: rim radius 0.2, height 0.3
      // Adds one for a ball at or under the floor, at or over the rim height, or at or beyond the
      // wall, so any way out is counted.
      outside += !(p.y > 0 && p.y < 0.3f && std::hypot(p.x, p.z) < 0.2f);
    }
    EXPECT_EQ(outside, 0);
    bowl_->savedMode = "complete";
    bowl_->Close();
    Frames(1);
  }
}

}  // namespace
