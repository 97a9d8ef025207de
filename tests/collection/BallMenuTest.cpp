/*
 * Plays the ball menu through the screen fixture: a test sets gold and owned skins straight in the
 * save record, triggers a purchase, swipe, reward or tile, then runs simulated time until the
 * animation is over. A purchase settles gold, flags and the active skin at once, and the roulette
 * only shows that result afterwards, so the checks before and after the run look at different
 * things. Changes to the record that the tiles should show come before Open or the purchase.
 */
#include <string>

#include "collection/BallEntry.h"
#include "collection/BallMenu.h"
#include "collection/MenuBlock.h"
#include "collection/ScrollContainer.h"
#include "common/BallType.h"
#include "common/BallTypes.h"
#include "common/CoinText.h"
#include "platform/Tween.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "screens/MaxOverlay.h"
#include "screens/NeedGoldPopup.h"
#include "tests/screens/ScreenFixture.h"

namespace {

// The 21 roulette delays add up to 0.05 * (1.1^21 - 1) / 0.1, about 3.2 s; with the last 0.2 s
// that is 3.4 s, so the 3.6 s of RunRoulette leave a small margin. A longer roulette needs a
// longer run here.
class BallMenuTest : public ScreenTest {
 protected:
  BallMenu& Menu() { return *core_->ballMenu; }
  SaveData& Data() { return *pd::saveData; }
  bool Pulsing(plk::GameObject* button) { return plk::Tween::IsTweening(button); }
  // Runs the roulette out: 21 steps growing by 10 % from 0.05 s, the final step and its 0.2 s.
  void RunRoulette() { Run(3.6); }
};

TEST_F(BallMenuTest, GoldEqualToThePriceBuysALockedBasicSkinSavedBeforeTheRouletteThatLandsOnIt) {
  StartPlaying();
  Menu().Open();
  Data().gold = 1000;
  // Taken just before the purchase, so that exactly one save can be charged to it.
  const int before = Saves();
  Menu().TryCoins("basic");

  const int id = Data().activeBallType;
  EXPECT_EQ(Data().gold, 0);
  EXPECT_GE(id, 1) << "skin 0 is owned from the start";
  EXPECT_LE(id, 8);
  EXPECT_EQ((*Data().basicBalls)[id], 1);
  EXPECT_EQ(Saves(), before + 1);
  // Read back from the file, not from memory: a game closed in the middle of the roulette keeps
  // the skin and the payment.
  SaveData disk = OnDisk();
  EXPECT_EQ(disk.activeBallType, id) << "saved before the roulette starts";
  EXPECT_EQ(disk.gold, 0);
  EXPECT_TRUE(Locked()) << "input is locked while the roulette runs";
  EXPECT_FALSE(Pulsing(Menu().coinBtnBasic)) << "no longer affordable";

  MenuBlock& block = *Menu().menuSections[0];
  EXPECT_EQ(block.randomLoc, 1) << "the first step lights at once";
  // The first delay of 0.05 s is already in use, so the field holds the second: 0.05 * 1.1.
  EXPECT_NEAR(block.randomTime, 0.055f, 1e-6) << "each delay 10 % longer than the last";
  Run(1);
  EXPECT_TRUE(Locked());
  EXPECT_GT(block.randomLoc, 0);
  RunRoulette();
  EXPECT_EQ(block.randomLoc, 20) << "20 steps before the final one";
  ASSERT_NE(block.randomWinner, nullptr);
  // The roulette must end on the skin the purchase already saved, not on one drawn again.
  EXPECT_EQ(block.randomWinner->savedData->_id, id);
  EXPECT_FALSE(block.randomWinner->isLocked) << "the tiles were redrawn from the saved flags";
  EXPECT_FALSE(Locked());
}

TEST_F(BallMenuTest, ARouletteOverOneSkinGoesStraightToTheFinal) {
  StartPlaying();
  Menu().Open();
  // Leaves index 4 as the one locked skin; in the basic section index and id are the same.
  OwnAllBut(Data().basicBalls, 4);
  Data().gold = 5000;
  Menu().TryCoins("basic");
  MenuBlock& block = *Menu().menuSections[0];
  EXPECT_EQ(block.randomizeAvailables.size(), 1u);
  EXPECT_TRUE(block.IsInvoking("WinFinal")) << "no random steps over one skin";
  EXPECT_EQ(block.randomWinner->savedData->_id, 4);
  // Only the final 0.2 s is left to wait, so a quarter of a second is enough to unlock input.
  Run(0.25);
  EXPECT_FALSE(Locked());

}

TEST_F(BallMenuTest, BuyingTheLastLockedBasicSkinHidesTheSectionsActionGroup) {
  StartPlaying();
  Menu().Open();
  EXPECT_TRUE(Menu().rewardButtons->activeSelf());
  OwnAllBut(Data().basicBalls, 7);
  Data().gold = 1000;
  Menu().TryCoins("basic");
  // Checked before the roulette runs: the group goes with the purchase, not with the end of the
  // animation. The reopening below shows that Open does not bring it back.
  EXPECT_FALSE(Menu().rewardButtons->activeSelf()) << "buy and watch-ad-for-gold buttons both gone";
  RunRoulette();
  Menu().Close();
  Menu().Open();
  EXPECT_FALSE(Menu().rewardButtons->activeSelf());
}

TEST_F(BallMenuTest, FancyPurchaseUnlocksAtItsGoalAndOtherwiseOnlyAddsProgress) {
  struct Case {
    int32_t progress, goal;
    bool unlocks;
    const char* badge;
  };
  // One purchase adds one step. From 1 of 2 it reaches the goal and the skin is owned; from 0 of 3
  // it stops at 1, the skin stays locked and its badge reads 1/3.
  for (const Case& c : {Case{1, 2, true, ""}, Case{0, 3, false, "1/3"}}) {
    SCOPED_TRACE(c.goal);
    StartPlaying();
    Menu().Open();
    OwnAllBut(Data().fancyBalls, 2);  // skin 11 is the only one the roulette can land on
    Data().fancyBallsEXP->Set(2, c.progress);
    Data().fancyBallsEXPMax->Set(2, c.goal);
    // A skin from another section, so the check can tell an untouched choice from a newly equipped
    // 11.
    Data().activeBallType = 3;
    Data().gold = 1500;
    Menu().TryCoins("fancy");
    EXPECT_EQ(Data().gold, 0);
    EXPECT_EQ((*Data().fancyBallsEXP)[2], c.progress + 1);
    EXPECT_EQ((*Data().fancyBalls)[2], c.unlocks ? 1 : 0);
    EXPECT_EQ(Data().activeBallType, c.unlocks ? 11 : 3);
    EXPECT_EQ(OnDisk().fancyBallsEXP, Data().fancyBallsEXP) << "saved either way";
    EXPECT_TRUE(Locked());
    RunRoulette();
    EXPECT_FALSE(Locked());
    BallEntry& tile = *Menu().menuSections[1]->entryList[2];
    EXPECT_EQ(tile.rewardXP->activeSelf(), !c.unlocks);
    if (!c.unlocks) {
      EXPECT_EQ(tile.rewardXPTxt->text, c.badge);
    }
    EXPECT_EQ(tile.isLocked, !c.unlocks);
  }
}

TEST_F(BallMenuTest, ShortGoldOpensTheNeedGoldPopupAndSpendsNothing) {
  StartPlaying();
  Menu().Open();
  // One below the price of 1000, the largest balance that must be refused.
  Data().gold = 999;
  Menu().TryCoins("basic");
  EXPECT_EQ(Data().gold, 999);
  EXPECT_TRUE(core_->needGold->gameObject().activeSelf());
  EXPECT_FALSE(Locked());
}

TEST_F(BallMenuTest, StripPositionsMapToSectionsAtTheirThresholds) {
  struct Case {
    float x;
    int32_t section;
  };
  // A threshold belongs to the section on its upper side: 1528 is still section 0 and 1527.9 is
  // section 1. The outer entries are the two ends of the strip.
  for (Case c : {Case{2290.053f, 0}, {1528, 0}, {1527.9f, 1}, {11, 1}, {10.9f, 2}, {-1530, 2}, {-1530.1f, 3},
                 {-2290.052f, 3}})
    EXPECT_EQ(BallMenu::SectionAt(c.x), c.section) << c.x;
}

TEST_F(BallMenuTest, AShortSwipeChangesSectionAndALongDragSnapsBack) {
  StartPlaying();
  Menu().Open();
  ScrollContainer& swipe = *Menu().scrollRect->gameObject().GetComponent<ScrollContainer>();
  auto Strip = [&] { return Menu().scrollContents->localPosition().x; };
  // Plays one swipe: the frames run between begin and end set how long the finger was down, the
  // strip is placed by hand, and the 0.6 s let it slide to rest before the checks.
  auto Drag = [&](int frames, float toX, plk::Vec2 from, plk::Vec2 to) {
    swipe.OnBeginDrag();
    Run(frames * plk::kHeadlessFrameSeconds);
    plk::Vec3 p = Menu().scrollContents->localPosition();
    Menu().scrollContents->SetLocalPosition({toX, p.y, p.z});  // where the finger left it
    swipe.OnEndDrag(from, to);
    Run(0.6);
  };
  // By position alone 2000 is still section 0, so it is the flick that moves the menu on.
  Drag(5, 2000, {800, 900}, {500, 920});  // a quick flick to the left
  EXPECT_EQ(Menu().currentLoc, 1);
  EXPECT_FLOAT_EQ(Strip(), 755);
  EXPECT_TRUE(Menu().rewardButtonsFancy->activeSelf());
  EXPECT_FALSE(Menu().rewardButtons->activeSelf());

  // The same finger path as before; only the time differs, 30 frames against 5.
  Drag(30, 300, {800, 900}, {500, 920});  // a slow drag to the left comes back
  EXPECT_EQ(Menu().currentLoc, 1);
  EXPECT_FLOAT_EQ(Strip(), 755);

  Drag(5, 1000, {500, 900}, {800, 920});  // a flick to the right goes back a section
  EXPECT_EQ(Menu().currentLoc, 0);
  Drag(5, 2290.053f, {500, 900}, {800, 920});
  EXPECT_EQ(Menu().currentLoc, 0) << "nothing before section 0";
  // 20 units sideways against 400 up: the horizontal part is too small to count as a swipe.
  Drag(5, 2290.053f, {500, 900}, {520, 1300});  // upwards: no change
  EXPECT_EQ(Menu().currentLoc, 0);
}

TEST_F(BallMenuTest, AdRewardPaysGoldWithFiftyCoinsOrWinsARewardSkinInItsSection) {
  StartPlaying();
  Menu().Open();
  Data().gold = 100;
  const int saves = Saves();
  Menu().GiveReward();
  // The balance jumps by 500 at once, while the coin display needs the run below to catch up.
  EXPECT_EQ(Data().gold, 600);
  EXPECT_EQ(Saves(), saves) << "not saved here";
  EXPECT_TRUE(Menu().IsInvoking("FireCoin"));
  Run(2.1);
  EXPECT_EQ(Menu().coinDisplay->amount, 600) << "counted up to the balance";

  // One step per call, and the wait lets the slide finish before the next step.
  Menu().FastSectionChange("Left");
  Run(0.6);
  Menu().FastSectionChange("Left");
  Run(0.6);
  ASSERT_EQ(Menu().currentLoc, 2);
  Menu().GiveReward();
  EXPECT_EQ(Data().gold, 600);
  EXPECT_GE(Data().activeBallType, 27);
  // Reward skins start at id 27, so the flag's index is the id less 27.
  EXPECT_EQ((*Data().rewardBalls)[Data().activeBallType - 27], 1);
  EXPECT_TRUE(Locked());
}

TEST_F(BallMenuTest, SelectingAnOwnedTileEquipsItAndClosesTheScreen) {
  StartPlaying();
  // Set before Open so that the tile is drawn as owned.
  Data().basicBalls->Set(5, 1);
  Menu().Open();
  BallEntry& locked = *Menu().menuSections[0]->entryList[6];
  locked.SelectMe();
  EXPECT_TRUE(Menu().gameObject().activeSelf()) << "a locked tile does nothing";
  Menu().menuSections[0]->entryList[5]->SelectMe();
  EXPECT_EQ(Data().activeBallType, 5);
  EXPECT_FALSE(Menu().gameObject().activeSelf());
  EXPECT_TRUE(core_->maxOverlay->gameObject().activeSelf());
}

}  // namespace
