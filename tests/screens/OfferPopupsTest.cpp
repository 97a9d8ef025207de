/*
 * Drives the offer popups inside a running game and checks when they open, what they show and what
 * their buttons lead to. A case starts play, usually runs 3 s so that a rewarded ad is loaded,
 * then opens a popup either through the end-of-level step or by calling it directly. Run moves the
 * game's time on, and the checks fall just before or just after a popup's delays. Clicks go
 * through core_ by button name, and results are read back from pd::saveData, the gv globals,
 * pending invokes and the log.
 */
#include "common/CoinText.h"
#include "common/CoreTuning.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playfield/TouchLayer.h"
#include "screens/ChestPopup.h"
#include "screens/DoubleMultipliers.h"
#include "screens/LevelComplete.h"
#include "screens/NeedGoldPopup.h"
#include "screens/NewBallPopup.h"
#include "screens/OutOfBalls.h"
#include "common/PopIn.h"
#include "screens/RemoveAdsPopup.h"
#include "screens/SkipLevelBtn.h"
#include "screens/StartScreen.h"
#include "tests/game/PlayFixture.h"

namespace {

// A null pointer counts as hidden, and so does an object whose own flag is on but whose parent is
// off.
bool Shown(const plk::Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool Shown(const plk::GameObject* o) { return o && o->activeInHierarchy(); }

class OfferTest : public PlayTest {
 protected:
  // The end of a finished level: the post-interstitial step that builds the next one.
  void FinishLevel(int32_t reachedLevel) {
    // The level goes in before PostInterstitial, because the step decides by it which offer opens:
    // 4 opens no remove-ads offer, 5 does.
    pd::saveData->currentLevel = reachedLevel;
    // Set again on each call, so that the step counts as a newly reached level and not as a retry.
    gv::freshLevel = true;
    core_->PostInterstitial(false, false, false);
  }
  bool RewardReady() const { return core_->adsRef->GetRewardAvailable(); }
};

TEST_F(OfferTest, RemoveAdsOfferOpensOnItsLevelsAndNeverAfterThePurchase) {
  StartPlaying();
  Run(3);
  FinishLevel(4);
  EXPECT_FALSE(Shown(core_->removeAdsPopup));
  FinishLevel(5);
  ASSERT_TRUE(Shown(core_->removeAdsPopup));
  EXPECT_FALSE(Shown(core_->doubleMultipliers)) << "the double offer gives way to it";
  EXPECT_FALSE(Shown(core_->removeAdsPopup->noThanksBtn)) << "the decline waits 2 s";
  // 0.05 s past the 2 s delay, so the check does not sit on the exact moment the link appears.
  Run(2.05);
  EXPECT_TRUE(Shown(core_->removeAdsPopup->noThanksBtn));
  EXPECT_FALSE(core_->removeAdsPopup->newPriceTxt->text.empty());
  EXPECT_NE(core_->removeAdsPopup->newPriceTxt->text, core_->removeAdsPopup->oldPriceTxt->text);

  // The outcome has to be scripted before the click, since the click starts the purchase that uses
  // it.
  Services::sdk().store.ScriptNextPurchase(plk::PurchaseOutcome::Succeed);
  core_->ButtonClick("removeAdsDiscount");
  Run(3);
  EXPECT_TRUE(pd::saveData->removedAds);
  EXPECT_FALSE(Shown(core_->removeAdsPopup));
  EXPECT_FALSE(gv::shouldShowRemoveAdsPopup);
  // Level 5 opened the offer earlier in this case, so its absence now comes from the purchase and
  // not from the level.
  for (int32_t level : {5, 15, 25}) {
    SCOPED_TRACE(level);
    FinishLevel(level);
    EXPECT_FALSE(Shown(core_->removeAdsPopup));
  }
}

TEST_F(OfferTest, DoubleMultiplierOfferOpensOnEverySecondFreshLevelAndTheAdStartsPlay) {
  StartPlaying();
  Run(3);
  // Stops the case here if no ad is loaded, because the doubleIt click further down relies on an
  // ad being granted.
  ASSERT_TRUE(RewardReady());
  std::vector<bool> opened;
  for (int level = 1; level <= 4; ++level) {
    // The four passes finish levels 1, 2, 3 and 6. Level 5 is left out, as the remove-ads offer
    // opens there and the double offer gives way to it.
    FinishLevel(level == 4 ? 6 : level);
    opened.push_back(Shown(core_->doubleMultipliers));
    // Sent on each pass, open or not, so the next one starts with the popup closed. The state is
    // recorded first, or the decline would hide what was opened.
    core_->ButtonClick("noThanksDouble");
  }
  EXPECT_EQ(opened, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(Shown(core_->startScreen)) << "declining gives the start screen back";

  core_->PostInterstitial(true, false, false);  // a retry is not a fresh level
  EXPECT_FALSE(Shown(core_->doubleMultipliers));
  FinishLevel(7);
  ASSERT_TRUE(Shown(core_->doubleMultipliers));
  EXPECT_FALSE(Shown(core_->touchLayer)) << "it blocks play";
  core_->ButtonClick("doubleIt");
  EXPECT_FALSE(Shown(core_->doubleMultipliers));
  // Long enough for the ad to play to its end and its reward to be granted.
  Run(40);
  EXPECT_EQ(gv::triggerDoubleMultipliers, 1);
  EXPECT_FALSE(Shown(core_->startScreen)) << "the granted ad starts play";
  EXPECT_TRUE(Shown(core_->touchLayer));
}

TEST_F(OfferTest, OutOfBallsCountdownSendsTheDeclineAfterTenSecondsUnlessTheAdIsTaken) {
  StartPlaying();
  Run(3);
  OutOfBalls* p = core_->outOfBalls;
  p->Open();
  ASSERT_TRUE(Shown(p->moreBallsBtn));
  EXPECT_FALSE(Shown(p->retryBtn));
  // The arrow is the button the popup pulses: the ad button here, the retry when no ad is loaded.
  EXPECT_EQ(p->arrow, p->moreBallsBtn);
  Run(5);
  const float fillAtFive = p->fillTimer->fillAmount;
  // With ease-out-quad the fill left at half time is (1 - 0.5)² = 0.25, under the limit of 0.3. A
  // linear countdown would still show 0.5.
  EXPECT_LT(fillAtFive, 0.3f) << "ease-out-quad runs fast first";
  p->Open();  // a second loss keeps the first countdown
  // 5 + 4.9 = 9.9 s after the first Open, just short of the ten. The next 0.2 s crosses it; a
  // countdown restarted by the second Open would not end until 15 s.
  Run(4.9);
  EXPECT_TRUE(Shown(p));
  EXPECT_FALSE(plk::Log::Contains("Button Clicked: nextOutOfBalls"));
  Run(0.2);
  EXPECT_TRUE(plk::Log::Contains("Button Clicked: nextOutOfBalls"));
  EXPECT_FALSE(Shown(p)) << "the retry closes it";

  // The first countdown left its click in the log, which would fail the check for no click below.
  plk::Log::Reset();
  p->Open();
  Run(1);
  core_->ButtonClick("anotherBall");
  // Read straight after the click with no time run between, so any later movement of the fill
  // shows up as a difference.
  const float held = p->fillTimer->fillAmount;
  // 1 + 12 = 13 s after opening, well past the moment an unstopped countdown would send the
  // decline.
  Run(12);
  EXPECT_FALSE(plk::Log::Contains("Button Clicked: nextOutOfBalls"));
  EXPECT_FLOAT_EQ(p->fillTimer->fillAmount, held) << "the countdown stops at once";
}

TEST_F(OfferTest, WithoutARewardedAdOutOfBallsOffersOnlyTheRetry) {
  StartPlaying();  // the ad SDK is not ready yet: nothing is loaded
  ASSERT_FALSE(RewardReady());
  core_->skipLvlBtn->Show();
  // activeSelf reads the button's own flag, so a hidden parent cannot make this pass.
  EXPECT_FALSE(core_->skipLvlBtn->gameObject().activeSelf()) << "no skip offer without an ad";
  OutOfBalls* p = core_->outOfBalls;
  p->Open();
  EXPECT_TRUE(Shown(p->retryBtn));
  EXPECT_FALSE(Shown(p->moreBallsBtn));
  EXPECT_EQ(p->arrow, p->retryBtn);
  EXPECT_FALSE(p->IsInvoking("FinishTimer"));
  EXPECT_FALSE(p->IsInvoking("ShowNoThanks")) << "no decline without the ad offer";
}

TEST_F(OfferTest, PulsesRepeatEveryOneAndAHalfSecondsUntilKilled) {
  StartPlaying();
  Run(3);
  OutOfBalls* p = core_->outOfBalls;
  p->Open();
  plk::GameObject* b = p->arrow;
  Run(0.1);
  EXPECT_NEAR(b->localScale().x, 1.08f, 0.01f) << "out to the pulse scale in 0.1 s";
  // 0.45 s after opening: the two swings, 0.2 s each out and back, are over by 0.4 s.
  Run(0.35);
  EXPECT_NEAR(b->localScale().x, 1.0f, 0.01f) << "two swings, back at rest";
  // 0.1 + 0.35 + 1.15 = 1.6 s, which is 0.1 s into the second pulse and so near its peak.
  Run(1.15);
  EXPECT_GT(b->localScale().x, 1.02f) << "again at 1.5 s";
  p->KillPulse();
  // Two whole pulse periods, so a repeat that was still scheduled would have run.
  Run(3);
  EXPECT_FALSE(p->IsInvoking("Pulse"));
  EXPECT_FALSE(plk::Tween::IsTweening(b));
}

TEST_F(OfferTest, SkipButtonPopsInAndAPendingShowIsDroppedWhenTheStageIsLost) {
  StartPlaying();
  Run(3);
  SkipLevelBtn* s = core_->skipLvlBtn;
  s->Show();
  ASSERT_TRUE(Shown(s));
  // The button is active at once but starts at scale 0, so Shown is already true before anything
  // can be seen.
  EXPECT_FLOAT_EQ(s->skipContent->localScale().x, 0);
  Run(0.55);
  EXPECT_NEAR(s->skipContent->localScale().x, 1, 1e-3);
  // Hidden first, so that if the button is up at the end it can come only from the scheduled Show.
  s->Hide();
  core_->StartScreenClosed();  // schedules the next Show in 20 s
  Run(15);
  Lose(BallAt(0));
  // 15 + 6 = 21 s after scheduling, past the 20 s at which the dropped Show would have run.
  Run(6);
  EXPECT_FALSE(Shown(s));
  EXPECT_FALSE(s->IsInvoking("Show"));
}

TEST_F(OfferTest, NewBallAndNeedGoldPopupsShowTheirButtonsAndGrants) {
  StartPlaying();
  Run(3);
  NewBallPopup* nb = core_->newBallPopup;
  nb->Open();
  EXPECT_FALSE(Shown(nb->arrow));
  Run(0.55);
  EXPECT_TRUE(Shown(nb->arrow)) << "the way on shows after 0.5 s";
  const int32_t gold = pd::saveData->gold;
  // Hands over the reward directly, with true for an ad watched to its end, so no ad has to run.
  core_->GiveReward("specialBall", true);
  EXPECT_EQ(pd::saveData->isPremiumBall, 1);
  EXPECT_EQ(pd::saveData->gold, gold) << "nothing else changes";
  EXPECT_FALSE(Shown(nb));

  NeedGoldPopup* ng = core_->needGold;
  ng->Open();
  EXPECT_EQ(ng->getGoldAmtTxt->amount, 500);
  EXPECT_TRUE(ng->IsInvoking("Pulse"));
  core_->ButtonClick("closeNeedGold");
  EXPECT_FALSE(Shown(ng));
}

TEST_F(OfferTest, CardsAndDeclineLinksPopInWithOneWhooshAndAreWholeWhenClosedMidWay) {
  StartPlaying();
  Run(3);
  plk::Sfx::Open(true);
  // Drops the sounds made while the game started, so the count below covers Open alone.
  plk::Sfx::ResetHistory();
  NeedGoldPopup* ng = core_->needGold;
  plk::GameObject* card = ng->gameObject().FindChild("Card");
  ASSERT_NE(card, nullptr);
  plk::GameObject* link = ng->gameObject().FindChild("closeNeedGold");
  ASSERT_NE(link, nullptr);
  ng->Open();
  ASSERT_EQ(plk::Sfx::History().size(), 1u) << "one whoosh; the decline link springs in silently";
  EXPECT_EQ(plk::Sfx::History().back().name, "whoosh");
  // Both scales are read before any time runs, so they are still the exact starting values.
  EXPECT_NEAR(card->localScale().x, PopIn::kFrom, 1e-4);
  EXPECT_NEAR(link->localScale().x, PopIn::kButtonFrom, 1e-4);
  Run(PopIn::kSeconds + 0.05);
  EXPECT_FLOAT_EQ(card->localScale().x, 1);
  EXPECT_FLOAT_EQ(link->localScale().x, 1);
  ng->Close();
  ng->Open();
  // Stops partway through the spring. Close has to end it at full scale, or the card would stay
  // shrunken.
  Run(0.05);
  ng->Close();
  EXPECT_FLOAT_EQ(card->localScale().x, 1) << "closed mid-way, whole for next time";
  plk::Sfx::Close();
}

}  // namespace
