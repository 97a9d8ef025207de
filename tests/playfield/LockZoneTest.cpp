/*
 * Checks the zone that swallows balls and, once fed its full amount, opens and releases them.
 * `FeedBall` marks a ball lost, hides it, lowers the number shown and restarts the controller's
 * delayed `LostBall` check. The last ball needed sets off the blast and a praise word, and the
 * released balls return over the next 0.3 s. The tests step frames at 60 a second to separate the
 * moment of feeding, the release and the loss check, which runs 1 s after the latest feed. The
 * last test runs the same path with real physics on a built stage.
 */
#include "playfield/LockZone.h"

#include <algorithm>
#include <vector>

#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/FieldResources.h"
#include "playfield/LockCool.h"
#include "screens/OutOfBalls.h"
#include "tests/playfield/FieldFixture.h"

namespace {

class LockZoneTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The resource registry is static, so it is cleared before registering and again in `TearDown`
    // to keep one test's entries out of the next.
    plk::Resources::Reset();
    RegisterFieldResources();
    stage = MakeStage();
    plk::GameObject* popup = scene().CreateObject("OutOfBalls");
    // The popup starts hidden, so finding it active later means the loss check opened it.
    popup->SetActive(false);
    core->outOfBalls = popup->AddComponent<OutOfBalls>();
  }
  void TearDown() override {
    plk::Resources::Reset();
    FieldTest::TearDown();
  }
  LockZone* MakeZone(int amount) {
    plk::GameObject* o = scene().CreateObject("lock", &stage->gameObject());
    // The zone must wake with its amount and child objects already set, since its text shows the
    // amount from activation.
    o->SetActive(false);
    // Away from the origin, so the checks on where the praise and the blast appear cannot pass on
    // a default position.
    o->SetLocalPosition({0.1f, 0, 0.2f});
    auto* zone = o->AddComponent<LockZone>();
    zone->lockAmt = amount;
    zone->lockHolder = scene().CreateObject("holder", o);
    zone->lockTxt = zone->lockHolder->AddComponent<plk::TextMesh>();
    zone->lockFill = scene().CreateObject("fill", o);
    o->SetActive(true);
    return zone;
  }
  std::vector<Ball*> MakeBalls(int n) {
    std::vector<Ball*> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(scene().CreateObject("Sphere", &stage->gameObject())->AddComponent<Ball>());
      // The balls are also listed with the controller, whose loss check decides from them whether
      // any are still in play.
      core->balls.emplace_back(out.back());
    }
    return out;
  }
  static int Active(const std::vector<Ball*>& balls) {
    int n = 0;
    // Both conditions matter: a released ball has `lost` cleared at once but may stay inactive
    // until its turn to return.
    for (Ball* b : balls) n += b->gameObject().activeSelf() && !b->lost;
    return n;
  }
  LockCool* Praise() const {
    plk::GameObject* o = stage->gameObject().FindChild("LockCool");
    return o ? o->GetComponent<LockCool>() : nullptr;
  }
  bool OutOfBallsOpened() const { return core->outOfBalls->gameObject().activeSelf(); }
  World* stage = nullptr;
};

TEST_F(LockZoneTest, ZoneOfTwoFedTwoBallsOpensAndReleasesBoth) {
  LockZone* zone = MakeZone(2);
  EXPECT_EQ(zone->lockTxt->text, "2");
  std::vector<Ball*> balls = MakeBalls(2);

  zone->FeedBall(*balls[0]);
  EXPECT_TRUE(balls[0]->lost);
  EXPECT_FALSE(balls[0]->gameObject().activeSelf());
  EXPECT_EQ(zone->lockTxt->text, "1");
  EXPECT_TRUE(LossCheckPending());

  // Half a second between the feeds tells the two loss checks apart. If the first feed's timer
  // still ran, it would fire 30 frames after the second feed, not 60.
  Frames(30);
  zone->FeedBall(*balls[1]);
  EXPECT_TRUE(zone->hasExploded);
  EXPECT_FALSE(zone->gameObject().activeSelf());
  // `lost` is cleared in the same call that opens the zone, before the balls are active again.
  EXPECT_FALSE(balls[0]->lost);
  EXPECT_FALSE(balls[1]->lost);
  LockCool* praise = Praise();
  ASSERT_NE(praise, nullptr);
  EXPECT_TRUE(praise->gameObject().activeSelf());
  EXPECT_EQ(praise->lockTxt->text, "NICE!");
  EXPECT_NEAR(praise->gameObject().position().x, zone->gameObject().position().x, 1e-5);

  Frames(18);  // 0.3 s: every released ball is back
  EXPECT_EQ(Active(balls), 2);
  Frames(41);
  EXPECT_TRUE(LossCheckPending());
  Frames(1);  // 1 s after the last feed the loss check still runs, and finds balls in play
  EXPECT_FALSE(LossCheckPending());
  EXPECT_FALSE(OutOfBallsOpened()) << "the released balls are in play";
  // This makes 90 frames, or 1.5 s, since the zone opened, past the 1.3 s at which the word hides.
  Frames(30);
  EXPECT_FALSE(praise->gameObject().activeSelf()) << "hidden 1.3 s after it began";
}

TEST_F(LockZoneTest, TheFillGrowsWithEachBallFedAndTheBlastOutlivesTheZone) {
  LockZone* zone = MakeZone(3);
  EXPECT_FALSE(zone->lockFill->activeSelf()) << "empty before the first ball";
  std::vector<Ball*> balls = MakeBalls(3);
  for (int fed = 1; fed <= 2; ++fed) {
    zone->FeedBall(*balls[fed - 1]);
    Frames(15);  // past the fill's growth
    EXPECT_TRUE(zone->lockFill->activeSelf());
    // The scale is the share fed: 1 of 3 gives 0.333 and 2 of 3 gives 0.667.
    EXPECT_NEAR(zone->lockFill->localScale().x, fed / 3.0f, 1e-3) << fed << " fed";
  }
  EXPECT_EQ(stage->gameObject().FindChild("LockBlast"), nullptr);
  zone->FeedBall(*balls[2]);
  plk::GameObject* blast = stage->gameObject().FindChild("LockBlast");
  ASSERT_NE(blast, nullptr) << "the sparks fly where the zone was";
  // The blast hangs under the stage, not the zone. As a child of the zone it would be switched off
  // with it and never be seen.
  EXPECT_TRUE(blast->activeInHierarchy());
  EXPECT_NEAR(blast->position().z, zone->gameObject().position().z, 1e-5);
}

TEST_F(LockZoneTest, UnfilledZoneHoldsItsBallsLostForTheLossCheck) {
  LockZone* zone = MakeZone(3);
  std::vector<Ball*> balls = MakeBalls(2);
  zone->FeedBall(*balls[0]);
  Frames(30);
  zone->FeedBall(*balls[1]);
  // 89 frames after the first feed but 59 after the second, so a check still pending here can only
  // belong to the second.
  Frames(59);
  EXPECT_TRUE(LossCheckPending()) << "the first feed's check was replaced by the second's";
  Frames(1);
  EXPECT_FALSE(LossCheckPending());
  EXPECT_TRUE(OutOfBallsOpened()) << "both swallowed balls count as lost";
  EXPECT_TRUE(balls[0]->lost && balls[1]->lost);
  EXPECT_EQ(Active(balls), 0);
  EXPECT_FALSE(zone->hasExploded);
  EXPECT_EQ(zone->lockTxt->text, "1");
}

TEST_F(LockZoneTest, OnlyTheFirstHundredComeBackAndAnOpenZoneIgnoresBalls) {
  LockZone* zone = MakeZone(120);
  std::vector<Ball*> balls = MakeBalls(121);
  // All 120 go in within one frame. The zone opens on the last of them, with `spawningBalls`
  // holding 120 but only indices 0 to 99 coming back.
  for (int i = 0; i < 120; ++i) zone->FeedBall(*balls[static_cast<size_t>(i)]);
  Frames(18);
  EXPECT_EQ(Active(balls), 100 + 1);  // the last ball was never fed
  EXPECT_TRUE(balls[100]->lost);
  EXPECT_FALSE(balls[119]->gameObject().activeSelf());
  zone->FeedBall(*balls[120]);
  // The zone is already open, so the extra ball is neither marked lost nor added to the list.
  EXPECT_FALSE(balls[120]->lost);
  EXPECT_EQ(zone->spawningBalls.size(), 120u);
}

TEST_F(LockZoneTest, ReleasedBallDestroyedMeanwhileIsSkipped) {
  LockZone* zone = MakeZone(2);
  std::vector<Ball*> balls = MakeBalls(2);
  zone->FeedBall(*balls[0]);
  plk::Scene::Destroy(&balls[0]->gameObject());
  // A frame passes so that the destroyed ball is really gone before the zone opens. The zone still
  // has an entry for it and must step over that entry to release the other ball.
  Frames(1);
  zone->FeedBall(*balls[1]);
  Frames(18);
  EXPECT_TRUE(balls[1]->gameObject().activeSelf());
}

TEST_F(LockZoneTest, PraiseWordsGoRoundAndColoursComeFromTheList) {
  // Each pass uses a new zone, so the position in the word list must outlive the zones. The sixth
  // pass wraps round to the first word.
  const char* expected[] = {"NICE!", "COOL!", "WOW!", "GREAT!", "YAY!", "NICE!"};
  for (const char* word : expected) {
    SCOPED_TRACE(word);
    LockZone* zone = MakeZone(1);
    zone->FeedBall(*MakeBalls(1)[0]);
    LockCool* praise = Praise();
    ASSERT_NE(praise, nullptr);
    EXPECT_EQ(praise->lockTxt->text, word);
    plk::Color c = Util::GetColor(praise->savedTextColor, 1);
    EXPECT_EQ(praise->lockTxt->color.r, c.r);
    EXPECT_NE(std::find(praise->wowColors.begin(), praise->wowColors.end(), praise->savedTextColor), praise->wowColors.end());
    // `Praise` finds the object by name, so the old one must be gone before the next pass looks.
    plk::Scene::Destroy(&praise->gameObject());
    Frames(1);
  }
}

TEST_F(LockZoneTest, PraiseWordFadesAfterASecond) {
  LockZone* zone = MakeZone(1);
  zone->FeedBall(*MakeBalls(1)[0]);
  LockCool* praise = Praise();
  Frames(59);
  EXPECT_FLOAT_EQ(praise->lockTxt->color.a, 1);
  // Frame 69 is 1.15 s in, between the start of the fade at 1 s and the hiding at 1.3 s.
  Frames(10);
  EXPECT_LT(praise->lockTxt->color.a, 1);
  EXPECT_GT(praise->lockTxt->color.a, 0);
  EXPECT_GT(praise->lockHolder->localPosition().z, 0.1f) << "rises";
}

}  // namespace

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "playfield/FieldAttachers.h"
#include "playfield/PlayfieldResources.h"
#include "playfield/StageBuilder.h"

namespace {

// The whole path on a built stage with physics: balls dropped into a zone of 2 vanish into it,
// the second opens it, and both come back on the zone's pad, hop up and come to rest on the board
// again: never thrown off it, never hanging inside it.
TEST_F(FieldTest, BuiltLockZoneOfTwoSwallowsTwoDroppedBallsAndThrowsThemBack) {
  plk::PhysicsSystem::Install(scene());
  plk::Resources::Reset();
  // The attachers are cleared here and at the end, as the resources are, so this test's
  // registrations stay its own.
  StageBuilder::ResetAttachers();
  PlayfieldResources::Register();
  PieceDef board = DefaultPiece(PieceKind::Board);
  board.size = {1.2f, 0.05f, 1.8f};
  PieceDef zone = DefaultPiece(PieceKind::Zone);
  zone.name = "lock";
  zone.size = {0.3f, 0.1f, 0.3f};
  zone.lockZone = LockZoneDef{.lockAmt = 2};
  StageDef def;
  def.path = "WorldLock";
  def.world.rotation = {0, 0, 0};  // flat, so the balls drop straight in and stay
  def.pieces = {board, zone};
  plk::GameObject* stage = StageBuilder::Build(def);
  stage->SetActive(true);
  core->world = stage->GetComponent<World>();
  std::vector<Ball*> balls;
  // Both balls lie inside the zone's half width of 0.15, and their centres are 0.1 apart, twice a
  // ball's diameter, so they fall without touching.
  for (float x : {-0.05f, 0.05f}) {
    plk::GameObject* o = plk::Resources::Instantiate("Sphere", stage);
    o->SetLocalPosition({x, kStageSurfaceY + 0.2f, 0});
    o->SetActive(true);
    balls.push_back(o->GetComponent<Ball>());
    core->balls.emplace_back(balls.back());
  }
  LockZone* lock = stage->FindChild("lock")->GetComponent<LockZone>();
  // Capped at 120 frames, so a zone that never opens fails the assertion instead of hanging the
  // test.
  for (int f = 0; f < 120 && !lock->hasExploded; ++f) Frames(1);
  ASSERT_TRUE(lock->hasExploded);
  const float rest = kStageSurfaceY + 0.025f;  // a ball's centre on the board
  // The extreme starting values mean any real height replaces them. A ball that never returned
  // would keep -1e9 and fail the check on its highest point.
  std::vector<float> highest(balls.size(), -1e9f), lowest(balls.size(), 1e9f);
  for (int f = 0; f < 90; ++f) {  // the release spread and a whole hop
    Frames(1);
    for (size_t i = 0; i < balls.size(); ++i) {
      // A swallowed ball that is not yet released is not part of the hop, so its height is left
      // out.
      if (!balls[i]->gameObject().activeSelf()) continue;
      float y = balls[i]->gameObject().localPosition().y;
      highest[i] = std::max(highest[i], y);
      lowest[i] = std::min(lowest[i], y);
    }
  }
  Simulate(1.5);
  for (size_t i = 0; i < balls.size(); ++i) {
    SCOPED_TRACE(i);
    const Ball* b = balls[i];
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_FALSE(b->lost);
    EXPECT_GT(highest[i], rest + 0.25f) << "thrown up by the blast";
    EXPECT_LT(highest[i], rest + 0.6f) << "a hop over the board, not a throw off the screen";
    EXPECT_GT(lowest[i], rest - 0.005f) << "released on the pad, never inside the board";
    plk::Vec3 at = b->gameObject().localPosition();
    EXPECT_NEAR(at.y, rest, 0.004f) << "back on the board";
    EXPECT_LT(std::abs(at.x), 0.3f);
    EXPECT_LT(std::abs(at.z), 0.3f);
    // Position alone would not show a ball that is still being driven into the board, so the speed
    // is checked too.
    EXPECT_LT(b->rigid->velocity().Length(), 0.05f) << "at rest, not held against the board at speed";
  }
  plk::Resources::Reset();
  StageBuilder::ResetAttachers();
}

}  // namespace
