/*
 * Plays levels to their end and checks the screens that pay for them: the level-complete screen,
 * the praise banner and the present popup. WinLevel scores the balls of a level's last stage and
 * runs until the reward screen is up; the present cases open their popup directly. From there,
 * button clicks and simulated time lead through ads, grants and closing. Cases that loop over a
 * table start from an empty save folder each time, so gold, keys and bar progress do not carry
 * over.
 */
#include <algorithm>
#include <string>

#include "common/CoinText.h"
#include "common/KeyDisplay.h"
#include "common/UiBurst.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ChestPopup.h"
#include "screens/LevelComplete.h"
#include "screens/NiceJobAward.h"
#include "screens/StartScreen.h"
#include "tests/game/PlayFixture.h"

namespace {

bool Shown(const plk::GameObject* o) { return o && o->activeInHierarchy(); }
// Uses the object overload above, so that one has to be declared first.
bool Shown(const plk::Component* c) { return c && Shown(&c->gameObject()); }

class RewardScreenTest : public PlayTest {
 protected:
  // A first start again: no save file from an earlier case.
  void StartFresh(bool boss = false) {
    // The running game is stopped before its folder goes, and the new start then finds no record
    // to load.
    Stop();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    StartPlaying(boss);
  }
  // Wins the stage in play as its level's last one; the screen opens 1 s (or 2.5 s) later.
  void WinLevel() {
    // Puts the stage at the level's last place, so that scoring its balls ends the level and not
    // just a stage.
    gv::levelLocation = 2;
    Stage()->CheckFunnel();
    // The size is read again on each pass and balls are reached by index, so the list may grow
    // while they score. Balls that have already scored are skipped.
    for (size_t i = 0; i < core_->balls.size(); ++i)  // copies made at a gate score too
      if (Ball* b = BallAt(i); b && !b->scored) Score(b);
    // Covers the longer delay of 2.5 s as well, so callers need not know whether the praise banner
    // came first.
    Run(2.6);
  }
};

TEST_F(RewardScreenTest, LevelCompletePaysItsCoinsAndCountsTheLevelOrTheBoss) {
  struct Case {
    const char* label;
    bool boss;
    // -1 stands for the last boss of the sequence, whose index is known only once the game has
    // started.
    int32_t bossLevelLoc;  // before
    int32_t ballXP;        // stored before
    int32_t keys;
    const char* title0;
    int32_t currentLevelAfter;
    int32_t bossLevelLocAfter;
    // The bar after this win. 3 means full, which the record holds as 0.
    int32_t ballXPAfter;
    bool keysShown;
  };
  // A win adds one step to the bar: the last boss goes 2 to 3, which is full and stored as 0. A
  // stored 4 starts over and gives 1, and with three keys the bar stays at 1. Boss wins move
  // bossLevelLoc and leave currentLevel alone.
  const Case cases[] = {
      {"normal level", false, 0, 0, 0, "LEVEL", 2, 0, 1, false},
      {"boss keeps the level, next boss", true, 0, 1, 1, "BOSS", 1, 1, 2, true},
      {"last boss wraps to the first", true, -1, 2, 0, "BOSS", 1, 0, 3, false},
      {"stored 4 restarts the bar", false, 0, 4, 2, "LEVEL", 2, 0, 1, true},
      {"three keys hold the bar", false, 0, 1, 3, "LEVEL", 2, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StartFresh(c.boss);
    SaveData& s = *pd::saveData;
    s.currentLevel = 1;
    s.gold = 0;
    s.ballXP = c.ballXP;
    s.keys = c.keys;
    // Turns -1 into the last valid index, so that the win has to wrap to boss 0.
    s.bossLevelLoc = c.bossLevelLoc < 0 ? s.bossSequenceStart->Count() - 1 : c.bossLevelLoc;
    WinLevel();
    LevelComplete* lc = core_->levelComplete;
    ASSERT_TRUE(Shown(lc));
    EXPECT_EQ(lc->title0Txt->text, c.title0);
    EXPECT_EQ(s.currentLevel, c.currentLevelAfter);
    EXPECT_EQ(s.bossLevelLoc, c.bossLevelLocAfter);
    EXPECT_EQ(s.ballXP, c.ballXPAfter == 3 ? 0 : c.ballXPAfter) << "a full bar returns to 0";
    // The pay is the same 75 for normal and boss levels, while coinTxt shows the score.
    EXPECT_EQ(s.gold, 75);
    EXPECT_EQ(lc->coinTxt->amount, gv::score) << "the level's score";
    EXPECT_GE(gv::score, 1);
    EXPECT_EQ(Shown(lc->keyDisplay), c.keysShown);
    EXPECT_EQ(gv::forceKey, c.keys >= 3);
    EXPECT_FALSE(Shown(&Stage()->gameObject())) << "the level is hidden under the screen";
    Stop();
  }
}

TEST_F(RewardScreenTest, TheScreenRunsOnItsTimelineAndTheAdTriplesTheCoins) {
  StartPlaying();
  Run(3);
  pd::saveData->gold = 0;
  WinLevel();
  LevelComplete* lc = core_->levelComplete;
  ASSERT_TRUE(Shown(lc));
  EXPECT_EQ(lc->confetti->plays(), 1) << "one shower as the screen opens";
  EXPECT_FALSE(lc->confetti->loop);
  EXPECT_TRUE(Shown(lc->doubleXPBtn));
  // The screen opens 1 s after the win and WinLevel runs 2.6 s, so it is about 1.6 s old here and
  // some 5.1 s old after the next Run.
  EXPECT_FALSE(Shown(lc->arrow));
  Run(3.5);
  EXPECT_TRUE(Shown(lc->arrow)) << "next shows 3.5 s after opening";
  EXPECT_FLOAT_EQ(lc->title1Txt->gameObject().localScale().x, 1) << "the title has sprung in";
  EXPECT_GT(lc->doubleXPBtn->localScale().x, 0.79f);
  core_->ButtonClick("doubleXP");
  Run(40);
  // 75 was paid when the level was won, and the ad adds 150 to make three times that.
  EXPECT_EQ(pd::saveData->gold, 225);
  EXPECT_EQ(lc->totalCollected, 225);
  EXPECT_TRUE(lc->coinGotTxt->gameObject().activeSelf());
  EXPECT_EQ(lc->coinGotTxt->amount, 225);
  EXPECT_EQ(lc->confetti->plays(), 1);
  EXPECT_FALSE(Shown(lc)) << "moved on through the interstitial opportunity";
  // Place and score are back at 0, so the next level has been set up.
  EXPECT_EQ(gv::levelLocation, 0);
  EXPECT_EQ(gv::score, 0);
}

TEST_F(RewardScreenTest, ThreeKeysLeadToTheChestRoomInsteadOfTheInterstitial) {
  StartPlaying();
  // The keys have to be there before the win, since the screen settles its key state as it opens.
  pd::saveData->keys = 3;
  WinLevel();
  LevelComplete* lc = core_->levelComplete;
  core_->ButtonClick("next");
  // Together with the 0.5 s below this brackets the chest button: hidden at 2.05 s after the
  // click, shown at 2.55 s.
  Run(2.05);
  EXPECT_TRUE(Shown(lc)) << "no interstitial step";
  EXPECT_FLOAT_EQ(lc->keyDisplay->gameObject().localPosition().y, 198);
  EXPECT_FALSE(Shown(lc->chestRoomBtn));
  Run(0.5);
  EXPECT_TRUE(Shown(lc->chestRoomBtn));
  EXPECT_TRUE(lc->IsInvoking("PulseChest"));
  core_->ButtonClick("chestRoom");
  EXPECT_FALSE(Shown(lc));
  // Leaving the screen must also cancel the repeating pulse, or it would go on for a hidden
  // button.
  EXPECT_FALSE(lc->IsInvoking("PulseChest"));
}

TEST_F(RewardScreenTest, EverySecondLevelShowsThePraiseBanner) {
  StartPlaying();
  WinLevel();
  EXPECT_FALSE(Shown(core_->niceJobAward));
  core_->PostInterstitial(false, false, false);
  // The steps of WinLevel by hand, without its 2.6 s run, because the banner has to be looked at
  // 0.05 s after the win.
  gv::levelLocation = 2;
  Stage()->CheckFunnel();
  Score(BallAt(0));
  Run(0.05);
  NiceJobAward* a = core_->niceJobAward;
  EXPECT_TRUE(Shown(a));
  const std::string word = a->amazingTxt->text;
  EXPECT_NE(std::find(a->wowStr.begin(), a->wowStr.end(), word), a->wowStr.end());
  // 0.05 + 2.4 = 2.45 s after the win, just before the screen is due; the 0.1 s below passes 2.5
  // s.
  Run(2.4);
  EXPECT_FALSE(Shown(core_->levelComplete)) << "held back to 2.5 s";
  EXPECT_EQ(a->blasterLoc, static_cast<int32_t>(a->blaster.size()));
  Run(0.1);
  EXPECT_TRUE(Shown(core_->levelComplete));
}

TEST_F(RewardScreenTest, ThePresentPaysItsAmountAndThreeTimesAfterTheSecondAd) {
  for (int32_t amount : {100, 150, 200}) {
    SCOPED_TRACE(amount);
    StartFresh();
    Run(3);
    // A list with one entry leaves no choice, so the amount paid is known.
    gv::presentRewards = {amount};
    pd::saveData->gold = 0;
    gv::gotChest = true;
    ChestPopup* p = core_->chestPopup;
    p->Open();
    EXPECT_FALSE(Shown(p->presentBtn));
    EXPECT_FALSE(Shown(p->coinTxt)) << "the amount stays hidden until the burst";
    Run(1.05);
    EXPECT_TRUE(Shown(p->presentBtn));
    EXPECT_FALSE(Shown(p->noThanksBtn));
    // 1.05 + 2 = 3.05 s after opening, just past the decline's 3 s.
    Run(2);
    EXPECT_TRUE(Shown(p->noThanksBtn)) << "decline from 3 s";
    core_->ButtonClick("openPresent");
    Run(40);
    EXPECT_EQ(pd::saveData->gold, amount);
    EXPECT_TRUE(Shown(p->coinTxt));
    EXPECT_TRUE(Shown(p->tripleBtn));
    core_->ButtonClick("doublePresent");
    Run(40);
    // The second ad adds twice the amount to what was paid: 150 becomes 450, not 600.
    EXPECT_EQ(pd::saveData->gold, 3 * amount);
    EXPECT_EQ(p->coinTxt->amount, 3 * amount);
    EXPECT_FALSE(Shown(p)) << "closed 3.7 s after the grant";
    EXPECT_FALSE(gv::gotChest);
    Stop();
  }
}

TEST_F(RewardScreenTest, ADeclinedOrUnwatchedPresentPaysNothingAndClears) {
  struct Case {
    const char* label;
    bool watchAd;
  };
  for (const Case& c : {Case{"declined", false}, Case{"ad closed early", true}}) {
    SCOPED_TRACE(c.label);
    StartFresh();
    Run(3);
    pd::saveData->gold = 0;
    gv::gotChest = true;
    core_->chestPopup->Open();
    // Past 3 s, so the decline link is already on show when it is clicked.
    Run(3.1);
    if (c.watchAd) {
      core_->GiveReward("openPresent", false);  // the policy's answer to an ad closed early
    } else {
      core_->ButtonClick("presentNoThanks");
    }
    EXPECT_FALSE(Shown(core_->chestPopup));
    EXPECT_FALSE(gv::gotChest);
    EXPECT_EQ(pd::saveData->gold, 0);
    // Both ways out must lead back to the start screen, or the player could not go on.
    EXPECT_TRUE(Shown(core_->startScreen));
    Stop();
  }
}

}  // namespace
