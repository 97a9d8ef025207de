/*
 * Tests when an interstitial may show, which rewarded unit is asked for, when a reward is paid and
 * what restarts the interval between ads. Two clocks are at work: Advance moves only the time the
 * ad policy reads, while Run moves the game and the simulated SDK, so an ad on screen closes only
 * through Run. Tests on the AdsTest fixture call StartPlaying first, since it fills the pointers
 * they use. Outcomes are read from analytics events, the SDK's history and the log, which pile up
 * during a test, so many checks compare a count with an earlier one.
 */
#include <cmath>
#include <string>
#include <vector>

#include "monetisation/Ads.h"
#include "monetisation/NimboAdEventManager.h"
#include "monetisation/NimboAdManager.h"
#include "common/FBRef.h"
#include "tests/game/GameFixture.h"

namespace {

// The game started and consented, with the policy's local clock under the test's hand.
class AdsTest : public GameTest {
 protected:
  void StartPlaying() {
    // Consented, with the first ball taken away so that the stage waits in play, and run until
    // the SDK is ready and both rewarded units have loaded.
    Start();
    core_->gdprManager->PlayBtn();
    core_->KillBalls();
    Run(5);
    Ads::clock = [this] { return now_; };
    ads_ = core_->adsRef;
    events_ = core_->nimboAdManager->adEvent;
    // Must follow the change of clock: it stamps startTime from now_, so the interval begins at
    // zero on the test's own time.
    ads_->SetTime();
  }
  // Rounds to whole milliseconds, so 34.9 s becomes 34,900 and cannot lose one to floating-point
  // truncation. No frame runs here.
  void Advance(double seconds) { now_ += std::llround(seconds * 1000); }
  int Interstitials() const { return Count(Services::sdk().analytics.Events(), "InterstitialWatched"); }
  // The opening quote in the search text ties the match to names that begin with Reward_.
  int Rewards() const { return Count(Services::sdk().analytics.Events(), "\"Reward_"); }
  // Counts requests to show, not ads that played. The prefix test leaves out load requests, and
  // the unit id tells the units apart.
  int ShowRequests(const std::string& adUnitId) const {
    int n = 0;
    for (const auto& r : Services::sdk().ads.History())
      n += r.what.rfind("request show", 0) == 0 && r.adUnitId == adUnitId;
    return n;
  }
  // Counts lines of the whole log history, so a line holding the piece twice counts once.
  static int LogCount(const std::string& piece) {
    int n = 0;
    for (const plk::LogLine& l : plk::Log::History()) n += l.text.find(piece) != std::string::npos;
    return n;
  }
  // Both times are in milliseconds: 20,000 apart gives 20.0. A negative result would mean the
  // start was stamped from another clock.
  double SecondsSinceStart() const { return static_cast<double>(now_ - ads_->startTime) / 1000.0; }

  Ads::LocalMs now_ = 1'800'000'000'000;
  Ads* ads_ = nullptr;
  NimboAdEventManager* events_ = nullptr;
};

// The cases sit on both sides of the limit: 34,900 ms is refused and 35,000 ms is admitted. Zero
// and 120 s follow to show that a case does not depend on the outcome of the one before.
TEST_F(AdsTest, TheIntervalAdmitsAnInterstitialAtExactly35Seconds) {
  StartPlaying();
  struct Case {
    double after;
    bool shown;
  } cases[] = {{34.9, false}, {35.0, true}, {0.0, false}, {120.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    Run(12);  // the interstitial of the case before closes
    // Run leaves the policy's clock where it was, and a refused case leaves startTime unchanged,
    // so each case has to begin its interval here.
    ads_->SetTime();
    // Cleared by hand so that the lock read after the call is this case's own result.
    gv::adLock = false;
    Advance(c.after);
    int before = Interstitials();
    int starts = LogCount("== LEVEL START");
    ads_->ShowInterstitial(true, false);
    EXPECT_EQ(Interstitials() - before, c.shown ? 1 : 0);
    EXPECT_EQ(gv::adLock, c.shown);
    // Exact comparison works: 34,900 / 1000.0 rounds to the same double as the literal 34.9.
    EXPECT_EQ(SecondsSinceStart(), c.shown ? 0.0 : c.after) << "a shown interstitial restarts the clock";
    EXPECT_EQ(LogCount("== LEVEL START") - starts, 1) << "the retry follows, shown or not";
  }
}

TEST_F(AdsTest, TheFirstLevelRuleAndRemoveAdsHoldBackInterstitialsWhateverTheTime) {
  StartPlaying();
  pd::saveData->currentLevel = 1;
  // Far beyond the 35 s interval, so only the first-level rule can refuse the next call.
  Advance(1000);
  ads_->ShowInterstitial(true, false);
  EXPECT_EQ(Interstitials(), 0);
  EXPECT_TRUE(Ads::isRetryInterstitial);

  core_->Fire->interstitial_after_first_level = 1;
  // Shown without another Advance: the refused call above did not restart the interval, so the
  // 1000 s still count.
  ads_->ShowInterstitial(true, false);
  EXPECT_EQ(Interstitials(), 1);

  // The first one closes first, so that only remove-ads can hold back the next.
  Run(12);
  ASSERT_FALSE(Services::sdk().ads.Screen().showing);
  gv::adLock = false;
  // Past the first level and, after the Advance below, past the interval, which leaves removedAds
  // as the one reason to refuse.
  pd::saveData->currentLevel = 4;
  pd::saveData->removedAds = true;
  Advance(1000);
  ads_->ShowInterstitial(true, false);
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_FALSE(gv::adLock);
  // Cleared so that FirstBannerLoad has a banner to set up; the flag staying false then shows that
  // it declined.
  ads_->didSetupBanner = false;
  int banners = LogCount("AdEvent: Banner loaded");
  ads_->FirstBannerLoad();
  EXPECT_FALSE(ads_->didSetupBanner) << "no banner is created once ads are removed";
  Run(3);
  EXPECT_EQ(LogCount("AdEvent: Banner loaded"), banners);
  ads_->ShowReward("doubleMultipliers");
  EXPECT_EQ(ShowRequests(events_->rewardedId[0]), 1) << "rewarded ads still work";
}

// The present's ad plays while the stage under its popup is lost and retried until an
// interstitial is due: the opportunity passes without asking the SDK for a second ad on screen.
TEST_F(AdsTest, AnInterstitialOpportunityWhileARewardedAdPlaysPassesAndTheRetryFollows) {
  StartPlaying();
  // Makes an interstitial due, so the refusal below comes from the rewarded ad on screen and not
  // from the interval.
  Advance(100);
  ads_->ShowReward("openPresent");
  Run(1);
  ASSERT_TRUE(NimboAdManager::FullScreenAdShowing());
  const int starts = LogCount("== LEVEL START");
  ads_->ShowInterstitial(true, false);
  EXPECT_EQ(Interstitials(), 0);
  EXPECT_EQ(ShowRequests(events_->interstitialId[0]), 0);
  EXPECT_EQ(LogCount("AdAlreadyShowing"), 0);
  EXPECT_EQ(LogCount("== LEVEL START") - starts, 1) << "the retry follows";
  // Outlasts the simulated rewarded ad, which closes 31 s after it opens.
  Run(40);
  ASSERT_FALSE(NimboAdManager::FullScreenAdShowing());
  Advance(100);  // a paid rewarded ad restarted the interval
  ads_->ShowInterstitial(true, false);
  EXPECT_EQ(Interstitials(), 1) << "the next opportunity after the ad closed shows one";
}

// Called with (false, true) the ad shows but no level start is logged, whereas the (true, false)
// calls in the other tests log one each time.
TEST_F(AdsTest, AMiddleAdNeverMovesTheLevelOn) {
  StartPlaying();
  Advance(100);
  int starts = LogCount("== LEVEL START");
  ads_->ShowInterstitial(false, true);
  EXPECT_EQ(Interstitials(), 1);
  EXPECT_EQ(LogCount("== LEVEL START"), starts);
}

// Only 1 s of the 35 has passed at the first call, so the interval alone would refuse it; with
// open_game_ad_wait at 0 it is let through. That ad restarts the clock, and 1 s later the next
// call is refused.
TEST_F(AdsTest, TheFirstOpeningRuleWaivesTheIntervalOnce) {
  StartPlaying();
  pd::saveData->currentLevel = 3;
  core_->Fire->open_game_ad_wait = 0;
  Advance(1);
  ads_->ShowInterstitial(true, false);
  EXPECT_EQ(Interstitials(), 1);
  Advance(1);
  ads_->ShowInterstitial(true, false);
  EXPECT_EQ(Interstitials(), 1) << "the second opportunity follows the interval again";
}

// Calls the close handler directly with gotReward set by hand, so no ad has to play. The value 2
// shows that the setting is compared with one and not merely tested for non-zero.
TEST_F(AdsTest, OnlyAPaidRewardedAdWithResetsTimerExactlyOneRestartsTheClock) {
  StartPlaying();
  struct Case {
    int32_t resets;
    bool paid;
    bool restarted;
  } cases[] = {{1, true, true}, {2, true, false}, {1, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resets << " " << c.paid);
    core_->Fire->reward_resets_timer = c.resets;
    ads_->SetTime();
    Advance(20);
    ads_->rewardType = "doubleMultipliers";
    ads_->gotReward = c.paid;
    ads_->RewardedVideoAdClosedEvent();
    EXPECT_EQ(SecondsSinceStart(), c.restarted ? 0.0 : 20.0);
  }
  // Set after the last close, whose delayed release is still pending. The release runs on game
  // time: the lock holds at 0.45 s and is gone at 0.55 s.
  gv::adLock = true;
  Run(0.45);
  EXPECT_TRUE(gv::adLock);
  Run(0.1);
  EXPECT_FALSE(gv::adLock) << "the ad lock ends half a second after the close";
}

// The first unit pays on close only if the reward event came before it, except for presentBonus,
// which pays without one. The second unit pays on close without that event. The events are raised
// by hand, in the order reward, then close.
TEST_F(AdsTest, WhichUnitPaysOnClose) {
  StartPlaying();
  struct Case {
    int unit;
    const char* type;
    bool receivedReward;
    bool paid;
  } cases[] = {{0, "doubleMultipliers", false, false},
               {0, "doubleMultipliers", true, true},
               {1, "doubleMultipliers", false, true},
               {0, "presentBonus", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " " << c.type << " " << c.receivedReward);
    const std::string& unit = events_->rewardedId[c.unit];
    ads_->ShowReward(c.type);
    EXPECT_FALSE(ads_->gotReward) << "a request clears the last ad's reward";
    int before = Rewards();
    if (c.receivedReward) events_->OnRewardedReceivedReward(unit, "Reward", 1);
    events_->OnRewardedClosed(unit);
    EXPECT_EQ(Rewards() - before, c.paid ? 1 : 0);
    Run(3);  // the units load again
  }
}

TEST_F(AdsTest, ShowRewardPrefersTheFirstUnitAndFallsBackToTheSecond) {
  StartPlaying();
  ASSERT_TRUE(events_->rewardVideoAvailable && events_->rewardVideoAvailable2);
  const std::string first = events_->rewardedId[0], second = events_->rewardedId[1];
  ads_->ShowReward("moreKeys");
  EXPECT_EQ(ShowRequests(first), 1);
  EXPECT_FALSE(events_->rewardVideoAvailable);
  // Only the second unit loaded: it is shown and the first is loaded.
  ads_->ShowReward("moreKeys");
  EXPECT_EQ(ShowRequests(second), 1);
  EXPECT_FALSE(events_->rewardVideoAvailable2);
  EXPECT_TRUE(plk::Log::Contains("REWARD REQUEST NIMBO1: " + first));
  // A first-unit ad that cannot play falls back to the second unit.
  events_->rewardVideoAvailable2 = true;
  events_->OnRewardedFailedToPlay(first, "AdNotReady");
  // The count is cumulative: one request from the direct call above and one from the fallback.
  EXPECT_EQ(ShowRequests(second), 2);
  EXPECT_TRUE(plk::Log::Contains("REWARD REQUEST FAILED PLAY: " + first));
}

// Start alone leaves the SDK not yet ready, so the four commands come too early. The absent log
// line shows that the manager stopped them itself. Set-up then happens during Run(2), with no
// further call from the test.
TEST_F(GameTest, AdCommandsBeforeTheSdkIsReadyAreDroppedAndSetUpWaitsForIt) {
  Start();
  NimboAdManager* m = core_->nimboAdManager;
  m->LoadInterstitial();
  m->LoadRewardedVideo();
  m->ShowRewardedVideo2();
  m->CreateBanner();
  EXPECT_FALSE(plk::Log::Contains("the SDK is not initialised")) << "nothing reached the SDK";
  EXPECT_FALSE(core_->adsRef->wasSetup);
  EXPECT_FALSE(plk::Log::Contains("REWARD REQUEST NIMBO1"));
  Run(2);
  EXPECT_TRUE(m->adsReady());
  EXPECT_TRUE(core_->adsRef->wasSetup);
  EXPECT_TRUE(core_->adsRef->didSetupBanner);
}

TEST_F(GameTest, TheAdUnitsAndKeysComeFromTheSettingsAsset) {
  Start();
  const NimboAdEventManager* e = core_->nimboAdManager->adEvent;
  const GameSettings& s = GameSettings::Get();
  EXPECT_EQ(e->interstitialId[0], s.interstitialIdAndroid);
  EXPECT_EQ(e->bannerId[0], s.bannerIdAndroid);
  EXPECT_EQ(e->rewardedId[0], s.rewardedIdAndroid);
  EXPECT_EQ(e->rewardedId[1], s.androidBackupReward);
  EXPECT_EQ(e->iosBackupReward, s.iosBackupReward);
  // The length is compared as well because the character search alone would accept an empty or
  // shortened id. Both letter cases pass.
  auto hex = [](const std::string& v, size_t n) {
    return v.size() == n && v.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  };
  EXPECT_TRUE(hex(s.androidBackupReward, 32));
  EXPECT_TRUE(hex(s.iosBackupReward, 32));
  EXPECT_TRUE(hex(core_->adsRef->APP_KEY, 8));
  EXPECT_TRUE(hex(core_->adsRef->APP_KEY_IOS, 8));
}

}  // namespace
