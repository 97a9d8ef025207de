/*
 * Checks the chest room: how prizes are dealt to its nine chests, how keys limit the opening, and
 * when winnings reach the save file. The cases set up the record's keyBalls list and then open the
 * room, which deals the prizes at that moment. One chest holds a skin while a key ball is still
 * locked; otherwise the nine hold gold. Opening goes through Chest::OpenChest, and results are
 * read from the record in memory and, through OnDisk, from the file.
 */
#include "common/BallImage.h"
#include "common/BallType.h"
#include "common/CoinText.h"
#include "common/UiBurst.h"
#include "screens/Chest.h"
#include "screens/NewBallPopup.h"
#include "screens/PickChestPopup.h"
#include "tests/screens/ScreenFixture.h"

namespace {

class ChestRoomTest : public ScreenTest {
 protected:
  PickChestPopup& Room() { return *core_->pickChestPopup; }
  SaveData& Data() { return *pd::saveData; }
  // A chest with no positive amount is the skin chest; the comparison adds 1 to the count for each
  // such chest.
  int SkinChests() {
    int n = 0;
    for (Chest* c : Room().chests) n += c->rewardAmt <= 0;
    return n;
  }
  Chest* SkinChest() {
    for (Chest* c : Room().chests)
      if (c->rewardAmt <= 0) return c;
    return nullptr;
  }
  // Gives the nth unopened gold chest, counting from 0. nth drops only on chests that pass the
  // first two tests, since && stops before it otherwise. Returns null when too few are left, so a
  // caller must know that one remains.
  Chest* GoldChest(int nth = 0) {
    for (Chest* c : Room().chests)
      if (c->rewardAmt > 0 && !c->isOpened && nth-- == 0) return c;
    return nullptr;
  }
  bool Shown(plk::GameObject* o) { return o && o->activeInHierarchy(); }
};

TEST_F(ChestRoomTest, OneKeySkinPrizeWhileOneIsLockedAndAllGoldOnceAllAreOwned) {
  StartPlaying();
  // Entry 6 is the one skin still locked. Key ball ids start at 18, so the room must offer 18 + 6
  // = 24.
  OwnAllBut(Data().keyBalls, 6);
  Data().keys = 5;
  Room().Open();
  EXPECT_EQ(Data().keys, 3) << "keys above three are set back";
  EXPECT_EQ(SkinChests(), 1);
  ASSERT_NE(Room().bestReward, nullptr);
  EXPECT_EQ(Room().GetRewardID(), 24);
  EXPECT_TRUE(Shown(&Room().rewardItem->gameObject())) << "the best prize is shown before any chest opens";
  EXPECT_FALSE(Shown(&Room().bestCoinReward->gameObject()));
  Room().Close();

  // No index equals -1, so every entry becomes owned and there is no skin left to win.
  OwnAllBut(Data().keyBalls, -1);
  Room().Open();
  EXPECT_EQ(SkinChests(), 0);
  EXPECT_EQ(Room().GetRewardID(), PickChestPopup::kNoSkin);
  EXPECT_TRUE(Shown(&Room().bestCoinReward->gameObject()));
  EXPECT_EQ(Room().bestCoinReward->amount, 300);
  int total = 0;
  for (Chest* c : Room().chests) total += c->rewardAmt;
  // The sum is 775. Adding up the amounts leaves the shuffled order out of the check.
  EXPECT_EQ(total, 10 + 25 + 30 + 35 + 50 + 75 + 100 + 150 + 300) << "every tuned prize, shuffled";
}

// A table longer than the room: the first nine amounts fill the nine chests, so the skin prize,
// which takes the last amount's place, is always in a chest (over many shuffles).
TEST_F(ChestRoomTest, ALongerTableFillsTheNineChestsWithItsFirstNineAmounts) {
  StartPlaying();
  // Replaced before Open, which deals the chests from this list.
  gv::chestRewards = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  OwnAllBut(Data().keyBalls, 6);
  for (int visit = 0; visit < 20; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    Room().Open();
    ASSERT_EQ(SkinChests(), 1);
    int total = 0;
    for (Chest* c : Room().chests) total += c->rewardAmt > 0 ? c->rewardAmt : 0;
    // 1 to 8 add up to 36. The ninth amount gave its place to the skin, and 10 or 11 slipping in
    // would change the sum.
    EXPECT_EQ(total, 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8);
    Room().Close();
  }
  OwnAllBut(Data().keyBalls, -1);
  Room().Open();
  EXPECT_EQ(Room().bestCoinReward->amount, 9) << "the best prize is the ninth amount";
}

TEST_F(ChestRoomTest, TheSkinChestEquipsSavesAndOpensTheNewBallPopupAfterOnePointOneSeconds) {
  StartPlaying();
  Room().Open();
  Run(1.5);  // the intro
  Chest* chest = SkinChest();
  ASSERT_NE(chest, nullptr);
  // Kept before the chest opens, so the later checks compare with the prize that was on offer.
  const int id = Room().bestReward->_id;
  chest->OpenChest();
  Run(0.15);
  EXPECT_EQ(Data().activeBallType, id);
  // The list counts from 0 while key ball ids count from 18, so id 24 is entry 6.
  EXPECT_EQ((*Data().keyBalls)[id - 18], 1);
  // The skin is on disk while the room is still open, unlike gold, which waits for Close.
  EXPECT_EQ(OnDisk().activeBallType, id);
  EXPECT_TRUE(Locked());
  Run(0.9);  // 1.05 s after the tap
  EXPECT_FALSE(core_->newBallPopup->gameObject().activeSelf());
  Run(0.1);
  EXPECT_TRUE(core_->newBallPopup->gameObject().activeSelf());
  EXPECT_FALSE(Locked());
}

TEST_F(ChestRoomTest, KeysRunOutThenTheAdRefillsThreeAndTheNinthChestOffersOnlyContinue) {
  StartPlaying();
  // With every skin owned all nine chests hold gold, so GoldChest can supply the nine openings
  // this case makes.
  OwnAllBut(Data().keyBalls, -1);
  Room().Open();
  Run(1.5);
  for (int i = 0; i < 3; ++i) GoldChest()->OpenChest();
  EXPECT_EQ(Data().keys, 0);
  // A fourth try with no keys: the chest must stay shut and the count must stay at 3.
  GoldChest()->OpenChest();
  EXPECT_EQ(Room().totalChestsOpened, 3) << "no key, no chest";
  Room().chests[0]->OpenChest();
  EXPECT_TRUE(Shown(Room().moreKeysBtn));
  EXPECT_FALSE(Shown(Room().noThanksBtn));
  Run(2.05);
  EXPECT_TRUE(Shown(Room().noThanksBtn)) << "2 s after the keys ran out";

  // Two refills of three keys after the first three openings: 3 + 2 * 3 = 9 chests.
  for (int refill = 0; refill < 2; ++refill) {
    Room().GiveKeys();
    EXPECT_EQ(Data().keys, 3);
    EXPECT_FALSE(Shown(Room().moreKeysBtn));
    EXPECT_FALSE(Shown(Room().noThanksBtn));
    for (int i = 0; i < 3; ++i) GoldChest()->OpenChest();
  }
  EXPECT_EQ(Room().totalChestsOpened, 9);
  EXPECT_FALSE(Shown(Room().moreKeysBtn)) << "no more keys after the ninth chest";
  EXPECT_TRUE(Shown(Room().continueBtn));
  // Longer than the 2 s delay of the decline, so one still pending from an earlier round would
  // appear by now.
  Run(2.5);
  EXPECT_FALSE(Shown(Room().noThanksBtn));
}

TEST_F(ChestRoomTest, GoldIsPaidAtOnceButSavedOnlyWhenTheRoomIsLeft) {
  StartPlaying();
  OwnAllBut(Data().keyBalls, -1);
  Room().Open();
  Run(1.5);
  const int64_t gold = Data().gold;
  // Kept apart from the amount in memory, because the two differ until the room is closed.
  const int64_t onDisk = OnDisk().gold;
  Chest* c = GoldChest();
  c->OpenChest();
  Run(0.2);
  EXPECT_EQ(Data().gold, gold + c->rewardAmt);
  EXPECT_EQ(OnDisk().gold, onDisk);
  Run(1);
  EXPECT_EQ(Room().coinTxt->amount, gold + c->rewardAmt) << "counted up over 1 s";
  // Close is what writes the gold to the file; it also gives up the remaining keys.
  Room().Close();
  EXPECT_EQ(OnDisk().gold, gold + c->rewardAmt);
  EXPECT_EQ(OnDisk().keys, 0) << "keys left are lost";
}

TEST_F(ChestRoomTest, AnOpeningChestHopsOnceWithItsBurstAndLandsWhereItStood) {
  StartPlaying();
  Room().Open();
  Run(1.5);
  Chest* c = GoldChest();
  const float y = c->gameObject().localPosition().y;
  c->OpenChest();
  // Half the hop's time is its top, and the 0.8 below leaves room for the time step.
  Run(Chest::kHopSeconds / 2);
  EXPECT_GT(c->gameObject().localPosition().y, y + Chest::kHopHeight * 0.8f);
  EXPECT_EQ(c->lidBurst->plays(), 1);
  c->OpenChest();  // already open: no second hop
  // Runs past the landing, so the chest must be back at its first height and a second burst would
  // have been counted.
  Run(Chest::kHopSeconds);
  EXPECT_FLOAT_EQ(c->gameObject().localPosition().y, y);
  EXPECT_EQ(c->lidBurst->plays(), 1);
}

}  // namespace
