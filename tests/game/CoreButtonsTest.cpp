#include <string>

#include "common/ButtonCommands.h"
#include "monetisation/Ads.h"
#include "common/FBRef.h"
#include "screens/DebugLayer.h"
#include "screens/DoubleMultipliers.h"
#include "screens/MaxOverlay.h"
#include "screens/OutOfBalls.h"
#include "screens/PickChestPopup.h"
#include "screens/StartScreen.h"
#include "tests/game/GameFixture.h"

namespace {

class ButtonsTest : public GameTest {
 protected:
  void StartPlaying() {
    // Consented, with the first ball taken away so that the stage waits in play, and run until
    // the SDK is ready and both rewarded units have loaded.
    Start();
    core_->gdprManager->PlayBtn();
    core_->KillBalls();
    Run(5);
  }
  // The history is cumulative, so callers compare it with an earlier count instead of an absolute
  // number.
  size_t Haptics() const { return Services::sdk().haptics.History().size(); }
  // Every rewarded ad the last row opened closed (the game clock stands still under one), then
  // 0.2 s of play and past the 0.1 s vibration lock (a backup-unit ad pays out on closing, and
  // its reward may buzz), so the next tap is felt.
  void Settle() {
    plk::AdMediationSdk& ads = Services::sdk().ads;
    // Frames with an ad on screen do not count as played, so the 12 frames of play are made up
    // after the ads have gone. The cap of 600 frames ends the loop even if the lock never clears.
    for (int played = 0, frames = 0; (played < 12 || Util::vibrationIsLocked) && frames < 600; ++frames) {
      if (ads.Screen().showing) {
        ads.CloseAd();
        ads.ConfirmClose();
      } else {
        ++played;
      }
      Run(plk::kHeadlessFrameSeconds);
    }
  }
};

TEST_F(ButtonsTest, RewardCommandsAskForTheirRewardType) {
  StartPlaying();
  // Several buttons can share one reward type: ballMenuReward and ballMenuRewardFancy both ask for
  // newBall.
  const std::pair<const char*, const char*> rows[] = {
      {"skipLevel", "skipLevel"},       {"ballMenuReward", "newBall"},     {"ballMenuRewardFancy", "newBall"},
      {"ballMenuRewardReward", "newBallReward"}, {"doublePresent", "presentBonus"}, {"moreKeys", "moreKeys"},
      {"openPresent", "openPresent"},   {"anotherBall", "anotherBall"},    {"doubleIt", "doubleMultipliers"},
      {"doubleXP", "doubleXP"},         {"getSpecialBall", "specialBall"}};
  for (const auto& [command, type] : rows) {
    SCOPED_TRACE(command);
    Settle();
    // Read after Settle, so that a buzz from the previous row's reward is already in the baseline.
    size_t taps = Haptics();
    core_->ButtonClick(command);
    EXPECT_EQ(core_->adsRef->rewardType, type);
    EXPECT_EQ(Haptics(), taps + 1);
  }
}

TEST_F(ButtonsTest, TheHiddenDebugLayerNeedsTenTapsWithNoSettingsTapBetween) {
  StartPlaying();
  // Nine taps, one settings tap and nine more make 18 debug taps without a run of ten, so the
  // layer stays hidden. The tap after them is the tenth since settings.
  for (int i = 0; i < 9; ++i) core_->ButtonClick("debug");
  core_->ButtonClick("settings");
  for (int i = 0; i < 9; ++i) core_->ButtonClick("debug");
  EXPECT_FALSE(core_->debugLayer->gameObject().activeSelf());
  core_->ButtonClick("debug");
  EXPECT_TRUE(core_->debugLayer->gameObject().activeSelf());
}

TEST_F(ButtonsTest, SettingsTogglesTheWindowAndTheSwitchesAreSaved) {
  StartPlaying();
  core_->ButtonClick("settings");
  EXPECT_TRUE(core_->maxOverlay->settingsWindow->activeSelf());
  core_->ButtonClick("settings");
  EXPECT_FALSE(core_->maxOverlay->settingsWindow->activeSelf());

  bool audio = pd::saveData->audioEnabled;
  int saves = Saves();
  core_->ButtonClick("audio");
  EXPECT_NE(pd::saveData->audioEnabled, audio);
  EXPECT_EQ(Saves(), saves + 1);

  // Vibration on: turning it off is not felt; turning it on again is.
  pd::saveData->haptics = true;
  // With the vibration lock still on, any tap would go unfelt and the unchanged count below would
  // prove nothing.
  Settle();
  size_t taps = Haptics();
  core_->ButtonClick("haptics");
  EXPECT_FALSE(pd::saveData->haptics);
  EXPECT_EQ(Haptics(), taps);
  Settle();
  core_->ButtonClick("haptics");
  EXPECT_TRUE(pd::saveData->haptics);
  EXPECT_EQ(Haptics(), taps + 1);
  // One save for audio and one for each of the two haptics taps.
  EXPECT_EQ(Saves(), saves + 3);
}

TEST_F(ButtonsTest, UnknownAndAbsentCommandsOnlyLogTheirLine) {
  StartPlaying();
  Settle();
  size_t taps = Haptics();
  core_->ButtonClick("noSuchCommand");
  core_->ButtonClick("");
  EXPECT_TRUE(plk::Log::Contains("Button Clicked: noSuchCommand"));
  EXPECT_EQ(Haptics(), taps);
  // No second Settle is needed, because neither command above buzzed and so the lock was not taken
  // again.
  core_->ButtonClick("retry");
  EXPECT_EQ(Haptics(), taps + 1) << "retry is a tap and nothing else";
}

TEST_F(ButtonsTest, LeavingTheChestRoomEitherWayStartsTheNextLevelThroughTheInterstitialStep) {
  StartPlaying();
  for (const char* command : {"chestNoThanks", "chestContinue"}) {
    SCOPED_TRACE(command);
    core_->pickChestPopup->Open();
    // 2 is the last stage of a level, so a return to 0 shows that a new level has begun.
    gv::levelLocation = 2;
    std::string before = core_->lastLevels().back();
    core_->ButtonClick(command);
    EXPECT_FALSE(core_->pickChestPopup->gameObject().activeSelf());
    EXPECT_EQ(gv::levelLocation, 0);
    EXPECT_FALSE(gv::freshLevel) << "consumed by the rebuild";
    EXPECT_FALSE(Ads::isRetryInterstitial);
    // The second fresh level also meets the double-multiplier offer, which covers the start screen.
    EXPECT_TRUE(core_->startScreen->gameObject().activeSelf() ||
                core_->doubleMultipliers->gameObject().activeSelf());
  }
}

TEST_F(ButtonsTest, RetriesBeforeAdsSkipTheInterstitialThatManyTimes) {
  // Both arrays hold the state after taps 1 to 3. With two free retries the counter goes 1, 2, and
  // the third tap sets the flag and returns it to 0. With none, the flag is set on the first tap
  // and the counter stays at 0.
  struct Case {
    int32_t free;
    int expectedRetries[3];
    bool offered[3];
  } cases[] = {{0, {0, 0, 0}, {true, true, true}}, {2, {1, 2, 0}, {false, false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    StartPlaying();
    // Set after StartPlaying because Fire is null until consent is given.
    core_->Fire->retries_before_ads = c.free;
    for (int i = 0; i < 3; ++i) {
      // Cleared by hand so that the check below shows what this tap did, not an earlier one.
      Ads::isRetryInterstitial = false;
      core_->ButtonClick("nextOutOfBalls");
      EXPECT_EQ(gv::retriesThisLevel, c.expectedRetries[i]);
      EXPECT_EQ(Ads::isRetryInterstitial, c.offered[i]) << "retry " << i;
      EXPECT_EQ(core_->savedLevel(), "World0a");
    }
  }
}

TEST_F(ButtonsTest, AcceptingTheExtraBallStopsTheCountdown) {
  StartPlaying();
  core_->outOfBalls->Open();
  // No time runs after this, so the timer can disappear only by being cancelled, not by firing
  // after its 10 s.
  core_->outOfBalls->Invoke("FinishTimer", 10, [this] { core_->ButtonClick("nextOutOfBalls"); });
  core_->ButtonClick("anotherBall");
  EXPECT_FALSE(core_->outOfBalls->IsInvoking("FinishTimer"));
}

TEST_F(ButtonsTest, DoubleItClosesTheOfferBeforeTheAd) {
  StartPlaying();
  // The check follows the tap with no frame in between, so the offer has to close within the click
  // itself.
  for (const char* command : {"doubleIt", "noThanksDouble"}) {
    core_->doubleMultipliers->Open();
    core_->ButtonClick(command);
    EXPECT_FALSE(core_->doubleMultipliers->gameObject().activeSelf()) << command;
  }
}

}  // namespace

namespace {
// Each screen registers its own commands: once the controller exists, every name the dispatcher
// knows does something, and a screen can register only names the dispatcher knows.
TEST_F(ButtonsTest, EveryDispatcherNameIsRegisteredByTheScreenThatOwnsIt) {
  ButtonCommands::Reset();
  Start();
  for (const std::string& name : ButtonCommands::Names()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ButtonCommands::Registered(name));
  }
  EXPECT_EQ(ButtonCommands::Names().size(), 42u);
  EXPECT_FALSE(ButtonCommands::Registered("noSuchCommand"));
}
}  // namespace
