#include <string>

#include "monetisation/NimboAdEventManager.h"
#include "monetisation/NimboAdManager.h"
#include "platform/AppFocus.h"
#include "platform/audio/Sfx.h"
#include "playfield/Ball.h"
#include "tests/game/GameFixture.h"

namespace {

// The game in play with a ball falling, and a full-screen ad of the simulated SDK over it (headless:
// the viewer closes an interstitial 6 s after it opens, a rewarded ad 31 s after).
class AdCoverTest : public GameTest {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    plk::Sfx::Close();
  }
  void StartPlaying() {
    Start();
    plk::Sfx::Open(true);  // the silent mixer of a headless run
    core_->gdprManager->PlayBtn();
    Run(2);
    core_->StartScreenClosed();
    core_->KillBalls();  // no flood to finish the stage: it waits in play for the test's ball
    Run(1);  // the SDK is ready and an interstitial loaded
    ASSERT_TRUE(core_->nimboAdManager->adEvent->interstitialAvailable);
  }
  static bool Showing() { return Services::sdk().ads.Screen().showing; }
  // Frames until the ad has closed; false when it never does.
  bool RunUntilClosed() {
    for (int i = 0; i < 60 * 60 && Showing(); ++i) Run(plk::kHeadlessFrameSeconds);
    Run(plk::kHeadlessFrameSeconds);
    return !Showing();
  }
  plk::Vec3 BallPlace() const { return core_->balls.back().Get()->gameObject().position(); }
  static int InterstitialRequests() {
    int n = 0;
    for (const auto& r : Services::sdk().ads.History()) n += r.what == "request load interstitial";
    return n;
  }
};

TEST_F(AdCoverTest, AnInterstitialHoldsTheGameClockAndTakesTheFocusAndSoundUntilItCloses) {
  StartPlaying();
  int fired = 0;
  core_->Invoke("Probe", 0.5, [&fired] { ++fired; });
  plk::AppFocus::Window(*scene_, false);  // the play-time interval starts afresh
  plk::AppFocus::Window(*scene_, true);
  const int playedBefore = pd::saveData->secondsPlayedGame;
  Run(2);  // two seconds of play are counted when the ad takes the focus
  core_->SendBall(false);
  Run(0.1);  // falling

  core_->nimboAdManager->ShowInterstitial();
  Run(plk::kHeadlessFrameSeconds);
  ASSERT_TRUE(Showing());
  EXPECT_TRUE(plk::Time::held());
  EXPECT_FALSE(core_->isFocused);
  EXPECT_TRUE(plk::Sfx::paused());
  EXPECT_EQ(pd::saveData->secondsPlayedGame, playedBefore + 2);
  const double gameTime = plk::Time::time();
  const plk::Vec3 ballAt = BallPlace();
  core_->Invoke("Probe", 0.1, [&fired] { ++fired; });
  Run(4);
  EXPECT_TRUE(Showing());
  EXPECT_EQ(plk::Time::time(), gameTime);
  EXPECT_EQ(fired, 1) << "the call due 0.1 s after the ad opened waits for it to close";
  EXPECT_EQ(BallPlace().y, ballAt.y) << "no physics under the ad";

  const int requests = InterstitialRequests();
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_FALSE(plk::Time::held());
  EXPECT_TRUE(core_->isFocused);
  EXPECT_FALSE(plk::Sfx::paused());
  // One request from the dismissed event, one from the regained focus.
  EXPECT_EQ(InterstitialRequests(), requests + 2);
  Run(0.2);
  EXPECT_EQ(fired, 2);
  EXPECT_NE(BallPlace().y, ballAt.y);
  EXPECT_NEAR(plk::Time::time(), gameTime + 0.2, 2.5 * plk::kHeadlessFrameSeconds);

  Run(3);
  scene_->SendQuit();
  EXPECT_EQ(pd::saveData->secondsPlayedGame, playedBefore + 2 + 3) << "the ad's seconds are not play time";
}

// Paused, resumed or quit under an ad, the game counts no second of it.
TEST_F(AdCoverTest, PausingOrQuittingUnderAnAdCountsNoneOfItsSeconds) {
  StartPlaying();
  core_->nimboAdManager->ShowInterstitial();
  Run(plk::kHeadlessFrameSeconds);
  ASSERT_TRUE(Showing());
  const int played = pd::saveData->secondsPlayedGame;
  Run(2);
  scene_->SendPause(true);
  Run(2);
  scene_->SendPause(false);
  Run(1.5);
  scene_->SendQuit();
  EXPECT_EQ(pd::saveData->secondsPlayedGame, played);
}

// Sound switched off by the player stays off after an ad (and on again with the switch); a window focus event under the ad
// waits for the ad to close, and an ad closing while the window is away leaves the focus to it.
TEST_F(AdCoverTest, TheAdLeavesTheSoundSettingAndTheWindowFocusAsItFoundThem) {
  StartPlaying();
  core_->ButtonClick("audio");
  ASSERT_TRUE(plk::Sfx::muted());
  core_->nimboAdManager->ShowInterstitial();
  Run(1);
  ASSERT_TRUE(Showing());
  plk::AppFocus::Window(*scene_, false);
  plk::AppFocus::Window(*scene_, true);
  EXPECT_FALSE(core_->isFocused);
  plk::AppFocus::Window(*scene_, false);
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_TRUE(plk::Sfx::muted());
  EXPECT_FALSE(plk::Sfx::paused());
  EXPECT_FALSE(plk::Time::held());
  EXPECT_FALSE(core_->isFocused);
  plk::AppFocus::Window(*scene_, true);
  EXPECT_TRUE(core_->isFocused);
  core_->ButtonClick("audio");
  EXPECT_FALSE(plk::Sfx::muted());
}

}  // namespace
