// The stage in play stands still while the player cannot play it, and goes on when they can.
#include <functional>

#include "collection/BallMenu.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"
#include "playfield/Bowl.h"
#include "screens/ChestPopup.h"
#include "screens/DoubleMultipliers.h"
#include "screens/LevelComplete.h"
#include "screens/PickChestPopup.h"
#include "screens/RemoveAdsPopup.h"
#include "tests/game/PlayFixture.h"

namespace {
class PlayHoldTest : public PlayTest {
 protected:
  // The ball rolls sideways at 1 m/s with gravity off: it moves exactly as long as play runs.
  Ball* RollingBall() {
    Ball* b = BallAt(0);
    b->gameObject().GetComponent<plk::Rigidbody>()->SetVelocity({1, 0, 0});
    return b;
  }
  float X(Ball* b) const { return b->gameObject().localPosition().x; }
};

TEST_F(PlayHoldTest, TheFirstBallWaitsAtTheDropPointUntilTheFirstTouch) {
  Start();
  core_->gdprManager->PlayBtn();
  Run(0.1);
  ASSERT_TRUE(core_->StartScreenShown());
  Ball* b = RollingBall();
  const plk::Vec3 at = b->gameObject().localPosition();
  const double playAt = plk::Time::playTime();
  Run(3);
  EXPECT_EQ(b->gameObject().localPosition().x, at.x);
  EXPECT_EQ(b->gameObject().localPosition().z, at.z);
  EXPECT_EQ(plk::Time::playTime(), playAt);
  core_->StartScreenClosed();
  Run(0.5);
  EXPECT_GT(X(b), at.x + 0.3f) << "play begins with the first touch";
}

TEST_F(PlayHoldTest, EveryPopupThatBlocksPlayHoldsTheStageUntilItCloses) {
  struct Case {
    const char* label;
    std::function<void(Core&)> open, close;
  };
  const Case cases[] = {
      {"remove-ads offer", [](Core& c) { c.removeAdsPopup->Open(); }, [](Core& c) { c.removeAdsPopup->Close(); }},
      {"double multipliers", [](Core& c) { c.doubleMultipliers->Open(); },
       [](Core& c) { c.doubleMultipliers->Close(); }},
      {"present", [](Core& c) { c.chestPopup->Open(); }, [](Core& c) { c.chestPopup->Close(); }},
      {"ball collection", [](Core& c) { c.ballMenu->Open(); }, [](Core& c) { c.ballMenu->Close(); }},
      {"chest room", [](Core& c) { c.pickChestPopup->Open(); }, [](Core& c) { c.pickChestPopup->Close(); }},
  };
  StartPlaying();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (core_->StartScreenShown()) core_->StartScreenClosed();  // a closed popup gives the start screen back
    Ball* b = RollingBall();
    core_->BeginForceEndTimer();  // a timer of the stage: 3 s to a forced end
    c.open(*core_);
    Run(1.0 / 60);  // the frame that opens it may still move the stage
    const float x = X(b);
    Run(4);
    EXPECT_EQ(X(b), x) << "the ball stands still";
    EXPECT_FALSE(gv::levelDone) << "the stage's timers stand still";
    EXPECT_TRUE(core_->IsInvoking("ForcedFireComplete"));
    c.close(*core_);
    if (core_->StartScreenShown()) core_->StartScreenClosed();
    Run(0.5);
    EXPECT_GT(X(b), x + 0.3f) << "play goes on when it closes";
    core_->CancelInvoke("ForcedFireComplete");
  }
}

// The level-complete screen covers a stage that is over: the bowl opens under it and its shower
// falls into it, on a boss as on a normal level.
TEST_F(PlayHoldTest, TheBowlRainsUnderTheLevelCompleteScreen) {
  for (bool boss : {false, true}) {
    SCOPED_TRACE(boss ? "boss" : "normal level");
    StartPlaying(boss);
    core_->StartScreenClosed();
    core_->levelComplete->Open();
    Run(0.5);  // the first balls of the shower are out
    ASSERT_FALSE(core_->bowl->balls.empty());
    Ball* first = core_->bowl->balls.front().Get();
    ASSERT_NE(first, nullptr);
    const float y = first->gameObject().localPosition().y;
    Run(0.5);
    EXPECT_LT(first->gameObject().localPosition().y, y - 0.01f) << "the ball falls";
    EXPECT_FALSE(plk::Time::playHeld());
    core_->levelComplete->Close();
  }
}

TEST_F(PlayHoldTest, TheSettingsWindowAndTheOverlayDoNotHoldPlay) {
  StartPlaying();
  Ball* b = RollingBall();
  core_->ButtonClick("settings");
  const float x = X(b);
  Run(0.5);
  EXPECT_GT(X(b), x + 0.3f);
}
}  // namespace
