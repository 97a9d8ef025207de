/*
 * Checks which parts of the interface are visible, moving or audible as screens open and close
 * around the start screen. Each test begins with StartPlaying(), drives screens through core_ or
 * by button name, then reads the result from active flags, running tweens, icon alpha or the
 * camera's text flag. Saved progress in pd::saveData feeds some of these results, so a test sets
 * it before the call that reads it. Where Run() stands between an action and its check, the effect
 * may arrive on a later frame; where it doesn't, the call itself must produce it.
 */
#include <functional>

#include "collection/BallMenu.h"
#include "collection/BallsMenuBtn.h"
#include "monetisation/GDPRManager.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "screens/DoubleMultipliers.h"
#include "screens/LevelComplete.h"
#include "screens/MaxOverlay.h"
#include "screens/NeedGoldPopup.h"
#include "screens/OutOfBalls.h"
#include "screens/Processing.h"
#include "screens/RemoveAdsPopup.h"
#include "screens/StartScreen.h"
#include "tests/screens/ScreenFixture.h"

namespace {

class StartScreenTest : public ScreenTest {
 protected:
  // Asks by target object, so a tween of any kind on buttonBase counts as the pulse.
  bool BallButtonPulses() { return plk::Tween::IsTweening(core_->ballsMenuBtn->buttonBase); }
};

TEST_F(StartScreenTest, TheBallMenuButtonPulsesFromAThousandGoldWhileABasicOrFancySkinIsLocked) {
  struct Case {
    int64_t gold;
    bool allOwned;
    bool pulses;
  };
  // 999 is one short and 1000 is exactly enough, which pins the threshold as inclusive; 5000 with
  // every skin owned shows that gold alone doesn't start the pulse.
  for (Case c : {Case{999, false, false}, {1000, false, true}, {5000, true, false}}) {
    SCOPED_TRACE(c.gold);
    StartPlaying();
    pd::saveData->gold = c.gold;
    if (c.allOwned) {
      OwnAllBut(pd::saveData->basicBalls, -1);
      OwnAllBut(pd::saveData->fancyBalls, -1);
    }
    // Gold and skins must be in place by now: the checks follow without a Run(), so the pulse has
    // to be decided inside Open().
    core_->startScreen->Open();
    EXPECT_EQ(BallButtonPulses(), c.pulses);
    EXPECT_TRUE(core_->startScreen->gameObject().activeSelf());
    EXPECT_TRUE(core_->ballsMenuBtn->gameObject().activeSelf());
    core_->ballMenu->Open();
    // Only the 1000 case arrives here with a pulse to stop; in the other two the button was
    // already still.
    EXPECT_FALSE(BallButtonPulses()) << "the collection stops it";
    core_->ballMenu->Close();
  }
}

TEST_F(StartScreenTest, TheRemoveAdsOfferKeepsTheStartScreenHiddenButThePointerSwings) {
  StartPlaying();
  // Starts from a closed screen, so the inactive check below shows that Open() did not activate
  // it.
  core_->startScreen->Close();
  core_->removeAdsPopup->gameObject().SetActive(true);
  core_->startScreen->Open();
  EXPECT_FALSE(core_->startScreen->gameObject().activeSelf());
  EXPECT_TRUE(plk::Tween::IsTweening(core_->startScreen->pointer));
  // After one leg the pointer should be at +kHandSwing, within 1 unit, even though its screen is
  // inactive.
  Run(StartScreen::kHandLeg);
  EXPECT_NEAR(core_->startScreen->pointer->localPosition().x, StartScreen::kHandSwing, 1) << "one side to the other";
}

// Popups that leave the start screen open under them must still cover its steering hint.
TEST_F(StartScreenTest, TheSteeringHintHidesUnderEveryPopupAndReturnsWhenItCloses) {
  struct Case {
    const char* label;
    // The settings button toggles, so its open and close are the same click.
    std::function<void()> open, close;
  };
  const Case cases[] = {
      {"settings window", [&] { core_->ButtonClick("settings"); }, [&] { core_->ButtonClick("settings"); }},
      {"need-gold popup", [&] { core_->needGold->Open(); }, [&] { core_->needGold->Close(); }},
      {"consent options", [&] { core_->gdprManager->BeginOptions(); }, [&] { core_->gdprManager->Hide(); }},
  };
  StartPlaying();
  core_->startScreen->Open();
  core_->maxOverlay->Open();
  StartScreen& s = *core_->startScreen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(0.1);
    // Each pass relies on the previous popup having closed properly; a start screen left inactive
    // ends the test here instead of blurring the hint checks.
    ASSERT_TRUE(s.gameObject().activeInHierarchy());
    EXPECT_TRUE(s.hint->activeInHierarchy()) << "the start screen is the top screen";
    c.open();
    Run(0.1);
    EXPECT_FALSE(s.hint->activeInHierarchy());
    c.close();
    Run(0.1);
    EXPECT_TRUE(s.hint->activeInHierarchy());
  }
}

// A popup's dim over the stage hides the stage's world texts (gate labels, "+1"s), which would
// read through it; the level-complete screen's light dim keeps the bowl's value on show.
TEST_F(StartScreenTest, PopupsOverTheStageHideItsWorldTextsButTheLevelCompleteScreenKeepsThem) {
  struct Case {
    const char* label;
    std::function<void()> open, close;
    // Expected value of drawsWorldTexts while the screen is open, not after it closes.
    bool textsShown;
  };
  const Case cases[] = {
      {"settings window", [&] { core_->ButtonClick("settings"); }, [&] { core_->ButtonClick("settings"); }, false},
      {"out-of-balls popup", [&] { core_->outOfBalls->Open(); }, [&] { core_->outOfBalls->Close(); }, false},
      {"double-gates offer", [&] { core_->doubleMultipliers->Open(); }, [&] { core_->doubleMultipliers->Close(); },
       false},
      {"consent options", [&] { core_->gdprManager->BeginOptions(); }, [&] { core_->gdprManager->Hide(); }, false},
      {"level complete", [&] { core_->levelComplete->Open(); }, [&] { core_->levelComplete->Close(); }, true},
  };
  StartPlaying();
  const plk::Camera* camera = core_->mainCamera->GetComponent<plk::Camera>();
  ASSERT_NE(camera, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(0.1);
    // From the second pass on, this also proves that closing the previous screen left the texts
    // drawn.
    EXPECT_TRUE(camera->drawsWorldTexts);
    c.open();
    Run(0.1);
    EXPECT_EQ(camera->drawsWorldTexts, c.textsShown);
    c.close();
  }
}

TEST_F(StartScreenTest, SoundAndVibrationTogglesShowTheirStateAndTheStoredSoundAppliesAtStartUp) {
  plk::Sfx::Open(true);  // the silent mixer of a headless run
  StartPlaying();
  MaxOverlay& o = *core_->maxOverlay;
  EXPECT_FALSE(plk::Sfx::muted());
  core_->ButtonClick("audio");
  EXPECT_FALSE(pd::saveData->audioEnabled);
  EXPECT_TRUE(plk::Sfx::muted());
  // Half alpha marks a setting that is off, full alpha one that is on.
  EXPECT_FLOAT_EQ(o.noteButton->color.a, 0.5f);
  core_->ButtonClick("haptics");
  EXPECT_FLOAT_EQ(o.hapticsButton->color.a, 0.5f);

  // The mixer is still muted from the click above, so without this reset the check after the
  // restart would pass even if the stored setting were never applied.
  plk::Sfx::SetMuted(false);  // a new process starts with sound on
  StartPlaying();             // the next start of a muted game
  EXPECT_TRUE(plk::Sfx::muted()) << "no sound greets a player who muted the game";
  // Read through core_ again, because o was bound before the second start.
  EXPECT_FLOAT_EQ(core_->maxOverlay->noteButton->color.a, 0.5f);
  EXPECT_FLOAT_EQ(core_->maxOverlay->hapticsButton->color.a, 0.5f);
  core_->ButtonClick("audio");
  EXPECT_FALSE(plk::Sfx::muted());
  EXPECT_FLOAT_EQ(core_->maxOverlay->noteButton->color.a, 1);
  // The mixer is static state, so it is closed here rather than left open for the tests that
  // follow.
  plk::Sfx::Close();
}

TEST_F(StartScreenTest, SettingsWindowOpensAndClosesAndTheWaitLayerHidesTheOverlay) {
  StartPlaying();
  core_->maxOverlay->Open();
  core_->ButtonClick("settings");
  EXPECT_TRUE(core_->maxOverlay->settingsWindow->activeSelf());
  core_->ButtonClick("settings");
  EXPECT_FALSE(core_->maxOverlay->settingsWindow->activeSelf());
  core_->processing->Open();
  // Checked straight after Open(), so the overlay has to be hidden within the call, and likewise
  // brought back within Close().
  EXPECT_FALSE(core_->maxOverlay->gameObject().activeSelf());
  core_->processing->Close();
  EXPECT_TRUE(core_->maxOverlay->gameObject().activeSelf());
}

}  // namespace
