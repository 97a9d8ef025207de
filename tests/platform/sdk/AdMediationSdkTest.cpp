/*
 * Exercises a simulated ad SDK by feeding it a hand-driven clock and comparing the callbacks it
 * delivers with expected lists. The fixture registers a recorder that turns callbacks into short
 * strings; a test scripts an outcome or changes settings, makes a request, advances time, then
 * checks the strings and the SDK's polled state. Requests must stay silent until a later Update,
 * so an event only shows up after time has been advanced. Settings go in before initialisation,
 * and network adapters must be registered for a unit before its ads can load. Timing checks sit
 * just before and just after a configured delay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdk/AdMediationSdk.h"

namespace plk {
namespace {

// Every event as one short text, in delivery order.
struct Recorder : AdListener {
  std::vector<std::string> events;
  // Kept beside the strings because the text holds only the unit id, while the consent test needs
  // revenue and personalisation. Start clears events but not this list.
  std::vector<ImpressionData> impressions;
  void Add(std::string e) { events.push_back(std::move(e)); }
  void OnSdkInitialized(const std::string& u) override { Add("initialised " + u); }
  void OnImpressionTracked(const std::string& u, const ImpressionData& d) override {
    Add("impression " + u);
    impressions.push_back(d);
  }
  void OnBannerFailed(const std::string& u, const std::string& e) override {
    Add("banner failed " + u + " " + e);
  }
  // The cast to int drops the fraction, so a height of 50.0 reads "50"; std::to_string on the
  // float itself would give "50.000000" and break the exact string comparisons.
  void OnBannerLoaded(const std::string& u, float h) override {
    Add("banner loaded " + u + " " + std::to_string(int(h)));
  }
  void OnBannerClicked(const std::string& u) override { Add("banner clicked " + u); }
  void OnBannerExpanded(const std::string& u) override { Add("banner expanded " + u); }
  void OnBannerCollapsed(const std::string& u) override { Add("banner collapsed " + u); }
  void OnInterstitialLoaded(const std::string& u) override { Add("interstitial loaded " + u); }
  void OnInterstitialFailed(const std::string& u, const std::string& e) override {
    Add("interstitial failed " + u + " " + e);
  }
  void OnInterstitialDismissed(const std::string& u) override { Add("interstitial dismissed " + u); }
  void OnInterstitialExpired(const std::string& u) override { Add("interstitial expired " + u); }
  void OnInterstitialShown(const std::string& u) override { Add("interstitial shown " + u); }
  void OnRewardedShown(const std::string& u) override { Add("rewarded shown " + u); }
  void OnRewardedClosed(const std::string& u) override { Add("rewarded closed " + u); }
  void OnRewardedFailed(const std::string& u, const std::string& e) override {
    Add("rewarded failed " + u + " " + e);
  }
  void OnRewardedLoaded(const std::string& u) override { Add("rewarded loaded " + u); }
  void OnRewardedClicked(const std::string& u) override { Add("rewarded clicked " + u); }
  void OnRewardedExpired(const std::string& u) override { Add("rewarded expired " + u); }
  void OnRewardedFailedToPlay(const std::string& u, const std::string& e) override {
    Add("rewarded failed to play " + u + " " + e);
  }
  void OnRewardedReceivedReward(const std::string& u, const std::string& label, float amount) override {
    Add("reward " + u + " " + label + " " + std::to_string(int(amount)));
  }
  void OnRewardedLeavingApplication(const std::string& u) override { Add("leaving " + u); }
};

// GoogleTest builds a fresh fixture for each TEST_F, so the SDK, the recorder and the clock start
// over between tests, but not between the table cases looped over inside one test.
class AdSdkTest : public ::testing::Test {
 protected:
  // Returns a fresh copy that a test may alter before passing it to Start. Fields not set here
  // keep the AdSettings defaults.
  static AdSettings Quick() {
    AdSettings s;
    s.initSeconds = 1;
    // Equal bounds fix the load time at half a second, which lets tests assert silence at 0.4 s
    // and an answer at 0.6 s.
    s.loadSecondsMin = s.loadSecondsMax = 0.5;
    s.fillRate = s.bannerFillRate = 1;
    // With full fill rates and no random playback failures, an ad fails only where a test scripts
    // it or lowers a rate.
    s.failToPlayRate = 0;
    s.rewardedSeconds = 10;
    s.interstitialCloseDelaySeconds = 3;
    s.viewerReactionSeconds = 1;
    s.viewerEarlyCloseSeconds = 2;
    return s;
  }

  // Echo is switched through a static call and so outlives the fixture; TearDown turns it back on
  // for whatever runs next.
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  // Brings the SDK to a ready state: settings first, then the listener, then initialisation with
  // 0.05 s, or three frames, to spare.
  void Start(const AdSettings& s = Quick()) {
    sdk.SetSettings(s);
    sdk.AddListener(&rec);
    sdk.Initialize({"unit-b"});
    Advance(s.initSeconds + 0.05);
    sdk.LoadNetworkAdapters(AdFormat::Interstitial, {"unit-i"});
    sdk.LoadNetworkAdapters(AdFormat::Banner, {"unit-b"});
    sdk.LoadNetworkAdapters(AdFormat::Rewarded, {"unit-r1", "unit-r2"});
    // Drops the "initialised unit-b" event so that expected lists hold only what the test itself
    // causes.
    rec.events.clear();
  }

  // Frames of 1/60 s, in whole ticks so the clock does not drift.
  void Advance(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.55 s gives 33 frames, and 0.05 s
    // gives 3.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    // Update receives the absolute time, not a step. The tick carries on across calls, so time
    // never runs backwards, even after a Reset.
    for (int i = 0; i < frames; ++i) sdk.Update(++tick / 60.0);
  }

  // A request answers nothing from inside itself.
  void Request(const std::function<void()>& call) {
    // Compares the event count around the call, so it also works when earlier events are still in
    // the list.
    const size_t before = rec.events.size();
    call();
    EXPECT_EQ(rec.events.size(), before) << "an event was delivered from inside the request";
  }

  bool Has(const std::string& e) const {
    return std::find(rec.events.begin(), rec.events.end(), e) != rec.events.end();
  }

  AdMediationSdk sdk;
  Recorder rec;
  long tick = 0;
};

TEST_F(AdSdkTest, BecomesReadyAfterItsDelayAndIgnoresRequestsBefore) {
  AdSettings s = Quick();
  s.initSeconds = 1.5;
  // Sets up by hand instead of through Start, which would wait out the delay and clear the very
  // event checked here.
  sdk.SetSettings(s);
  sdk.AddListener(&rec);
  sdk.LoadNetworkAdapters(AdFormat::Rewarded, {"unit-r1"});
  Request([&] { sdk.Initialize({"unit-b"}); });
  Request([&] { sdk.RequestRewarded("unit-r1"); });  // first frames: not ready yet
  // 1.4 s stops short of the 1.5 s delay, and the next 0.2 s crosses it.
  Advance(1.4);
  EXPECT_FALSE(sdk.IsSdkInitialized());
  EXPECT_TRUE(rec.events.empty());
  Advance(0.2);
  EXPECT_TRUE(sdk.IsSdkInitialized());
  EXPECT_EQ(rec.events, std::vector<std::string>{"initialised unit-b"});
  // Ten times the half-second load time, so a request that had merely been queued would have
  // answered by now.
  Advance(5);
  EXPECT_EQ(rec.events.size(), 1u) << "the early request is dropped, not answered late";
  EXPECT_FALSE(sdk.HasRewarded("unit-r1"));
}

TEST_F(AdSdkTest, LoadAnswersFollowScriptsThenSettings) {
  // A script entry decides the answer for its unit ahead of the fill rate; an empty script leaves
  // the decision to the rate.
  struct Case {
    const char* label;
    double fillRate;
    std::vector<AdOutcome> script;
    std::string unit;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"scripted no fill beats a full fill rate",
       1,
       {AdOutcome::NoFill},
       "unit-r1",
       {"rewarded failed unit-r1 NoFill"}},
      {"scripted fill beats an empty fill rate",
       0,
       {AdOutcome::Watched},
       "unit-r1",
       {"rewarded loaded unit-r1"}},
      {"unscripted, nothing fills", 0, {}, "unit-i", {"interstitial failed unit-i NoFill"}},
      {"unscripted, everything fills", 1, {}, "unit-i", {"interstitial loaded unit-i"}},
      {"a unit without adapters is ignored", 1, {}, "unit-x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Cases share one SDK, so scripts, loads and initialisation from the previous row must be
    // cleared before Start runs again.
    sdk.Reset();
    rec.events.clear();
    AdSettings s = Quick();
    s.fillRate = c.fillRate;
    Start(s);
    for (AdOutcome o : c.script) sdk.ScriptNext(c.unit, o);
    Request([&] {
      if (c.unit == "unit-i")
        sdk.RequestInterstitial(c.unit);
      else
        sdk.RequestRewarded(c.unit);
      // For "unit-i" this is also a request in the wrong format. The expected lists show that it
      // gets no answer, since that unit has only an interstitial adapter.
      sdk.RequestRewarded(c.unit);  // a second request while loading gets the same single answer
      if (c.unit == "unit-i") sdk.RequestInterstitial(c.unit);
    });
    Advance(0.4);
    EXPECT_TRUE(rec.events.empty()) << "a load takes a moment";
    Advance(0.2);
    EXPECT_EQ(rec.events, c.expected);
  }
}

TEST_F(AdSdkTest, FillRateIsHonouredOverManyRequests) {
  AdSettings s = Quick();
  s.fillRate = 0.3;
  // A fixed seed keeps the random draws the same from run to run.
  s.seed = 7;
  Start(s);
  int filled = 0;
  for (int i = 0; i < 400; ++i) {
    sdk.RequestInterstitial("unit-i");
    Advance(0.55);
    if (sdk.IsInterstitialReady("unit-i")) {
      ++filled;
      // Showing uses the ad up. Left loaded, it would still be ready on the next pass and be
      // counted again without a new draw.
      sdk.ShowInterstitial("unit-i");
      // Longer than the 3 s close delay and 1 s viewer reaction together, so the ad is gone before
      // the next request.
      Advance(5);
    }
  }
  // 400 requests at 0.3 should fill about 120 times with a standard deviation near 9, so these
  // limits lie more than four deviations away.
  EXPECT_GT(filled, 80);
  EXPECT_LT(filled, 160);
}

TEST_F(AdSdkTest, LoadedAdsExpireAndCanBeLoadedAgain) {
  AdSettings s = Quick();
  s.expirySeconds = 60;
  Start(s);
  sdk.RequestRewarded("unit-r1");
  Advance(0.6);
  ASSERT_TRUE(sdk.HasRewarded("unit-r1"));
  // The ad loaded about 0.1 s before this point, so it is now some 59.1 s old; one more second
  // takes it past the 60 s expiry.
  Advance(59);
  EXPECT_TRUE(sdk.HasRewarded("unit-r1"));
  Advance(1);
  EXPECT_FALSE(sdk.HasRewarded("unit-r1"));
  EXPECT_EQ(rec.events.back(), "rewarded expired unit-r1");
  sdk.RequestRewarded("unit-r1");
  Advance(0.6);
  EXPECT_TRUE(sdk.HasRewarded("unit-r1"));
  // A shown ad never expires later.
  sdk.ShowRewarded("unit-r1");
  // Twice the expiry time. The count of one below is the expiry from the first half of the test.
  Advance(120);
  EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "rewarded expired unit-r1"), 1);
}

TEST_F(AdSdkTest, RewardedPaysOnlyWhenWatchedToTheEnd) {
  // One scripted outcome governs both load and show: each of the three loads normally, and they
  // differ only once shown. A playback failure yields neither a shown event nor an impression.
  struct Case {
    const char* label;
    AdOutcome outcome;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"watched",
       AdOutcome::Watched,
       {"rewarded loaded unit-r1", "rewarded shown unit-r1", "impression unit-r1", "reward unit-r1 Reward 1",
        "rewarded closed unit-r1"}},
      {"closed early",
       AdOutcome::ClosedEarly,
       {"rewarded loaded unit-r1", "rewarded shown unit-r1", "impression unit-r1",
        "rewarded closed unit-r1"}},
      {"failed to play",
       AdOutcome::FailedToPlay,
       {"rewarded loaded unit-r1", "rewarded failed to play unit-r1 VideoPlaybackError"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    sdk.Reset();
    rec.events.clear();
    Start();
    sdk.ScriptNext("unit-r1", c.outcome);
    sdk.RequestRewarded("unit-r1");
    Advance(0.6);
    Request([&] { sdk.ShowRewarded("unit-r1"); });
    // Checked before any Update: the ad is taken at once, although the events about it wait for
    // the next frames.
    EXPECT_FALSE(sdk.HasRewarded("unit-r1")) << "showing uses the ad up";
    Advance(9.5);
    EXPECT_FALSE(Has("reward unit-r1 Reward 1")) << "no reward before the video's end";
    // Now 11.5 s after the show, which covers the 10 s video and the 1 s the viewer takes to close
    // it.
    Advance(2);
    EXPECT_EQ(rec.events, c.expected);
    EXPECT_FALSE(sdk.Screen().showing);
  }
}

TEST_F(AdSdkTest, ShowsThatCannotPlayAnswerWithTheirFailure) {
  Start();
  Request([&] { sdk.ShowRewarded("unit-r2"); });
  Request([&] { sdk.ShowInterstitial("unit-i"); });  // nothing loaded: only a warning
  Advance(0.1);
  EXPECT_EQ(rec.events, std::vector<std::string>{"rewarded failed to play unit-r2 AdNotReady"});

  rec.events.clear();
  sdk.ScriptNext("unit-i", AdOutcome::FailedToPlay);
  sdk.RequestInterstitial("unit-i");
  Advance(0.6);
  sdk.ShowInterstitial("unit-i");
  Advance(0.1);
  // An interstitial reports a playback failure through the same callback as a failed load, so only
  // the error text tells them apart; rewarded ads have a separate callback.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"interstitial loaded unit-i",
                                                  "interstitial failed unit-i VideoPlaybackError"}));
  EXPECT_FALSE(sdk.IsInterstitialReady("unit-i"));
}

TEST_F(AdSdkTest, WindowedRewardedCountsDownAndAsksBeforeClosingEarly) {
  AdSettings s = Quick();
  // In this mode the ad stays up until CloseAd is called, instead of a simulated viewer closing
  // it.
  s.interactive = true;
  Start(s);
  sdk.RequestRewarded("unit-r1");
  Advance(0.6);
  sdk.ShowRewarded("unit-r1");
  Advance(4);
  // A copy of the state at this moment, so it has to be fetched again after time moves on.
  AdScreen screen = sdk.Screen();
  ASSERT_TRUE(screen.showing);
  EXPECT_EQ(screen.format, AdFormat::Rewarded);
  EXPECT_NEAR(screen.remainingSeconds, 6, 0.05);
  EXPECT_FALSE(screen.creative.headline.empty()) << "the renderer needs something to draw";

  sdk.CloseAd();  // early: asks, and the video waits
  Advance(3);
  screen = sdk.Screen();
  EXPECT_TRUE(screen.askingToCloseEarly);
  // Still 6 s after 3 s of waiting, because the countdown is paused while the question is open.
  EXPECT_NEAR(screen.remainingSeconds, 6, 0.05);
  sdk.ResumeAd();
  // One second more than the 6 s left, so the video ends and pays.
  Advance(7);
  EXPECT_TRUE(Has("reward unit-r1 Reward 1"));
  EXPECT_TRUE(sdk.Screen().showing) << "a person closes a windowed ad";
  Request([&] { sdk.CloseAd(); });
  Advance(0.05);
  EXPECT_EQ(rec.events.back(), "rewarded closed unit-r1");

  // Asked, then confirmed: closed with no reward.
  rec.events.clear();
  sdk.RequestRewarded("unit-r1");
  Advance(0.6);
  sdk.ShowRewarded("unit-r1");
  Advance(2);
  sdk.CloseAd();
  Request([&] { sdk.ConfirmClose(); });
  Advance(0.05);
  EXPECT_FALSE(Has("reward unit-r1 Reward 1"));
  EXPECT_EQ(rec.events.back(), "rewarded closed unit-r1");
}

TEST_F(AdSdkTest, WindowedInterstitialClosesOnlyOnceItsButtonIsEnabled) {
  AdSettings s = Quick();
  s.interactive = true;
  Start(s);
  sdk.RequestInterstitial("unit-i");
  Advance(0.6);
  sdk.ShowInterstitial("unit-i");
  Advance(1);
  EXPECT_FALSE(sdk.Screen().closeEnabled);
  // The 3 s delay less the 1 s already shown; the tolerance of 0.05 s is three frames.
  EXPECT_NEAR(sdk.Screen().closeEnabledInSeconds, 2, 0.05);
  // Too early, so it has no effect: the ad is still showing at 1.5 s. The same call at 3.5 s
  // closes it.
  sdk.CloseAd();
  Advance(0.5);
  EXPECT_TRUE(sdk.Screen().showing);
  Advance(2);
  EXPECT_TRUE(sdk.Screen().closeEnabled);
  sdk.ClickAd();
  sdk.CloseAd();
  Advance(0.05);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"interstitial loaded unit-i", "interstitial shown unit-i",
                                                  "impression unit-i", "interstitial dismissed unit-i"}));
  EXPECT_FALSE(sdk.Screen().showing);
}

TEST_F(AdSdkTest, BannerLoadsShowsRefreshesOnlyWhileVisibleAndStopsWhenDestroyed) {
  AdSettings s = Quick();
  s.bannerRefreshSeconds = 10;
  Start(s);
  Request([&] { sdk.CreateBanner("unit-b", BannerPosition::BottomCenter); });
  Advance(0.6);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"banner loaded unit-b 50", "impression unit-b"}));
  ASSERT_EQ(sdk.Banners().size(), 1u);
  EXPECT_TRUE(sdk.Banners()[0].visible);
  EXPECT_EQ(sdk.Banners()[0].position, BannerPosition::BottomCenter);
  EXPECT_FALSE(sdk.Banners()[0].creative.advertiser.empty());

  sdk.ShowBanner("unit-b", false);
  // Three refresh periods of 10 s pass while hidden, with nothing added to the two events so far.
  Advance(30);
  EXPECT_EQ(rec.events.size(), 2u) << "a hidden banner does not refresh";
  sdk.ShowBanner("unit-b", true);
  Advance(0.6);
  // Each successful banner load adds two events, loaded and impression, so one refresh takes the
  // count from 2 to 4.
  EXPECT_EQ(rec.events.size(), 4u) << "shown again: it loads a fresh creative";
  sdk.DestroyBanner("unit-b");
  Advance(60);
  EXPECT_EQ(rec.events.size(), 4u);
  EXPECT_TRUE(sdk.Banners().empty());
}

TEST_F(AdSdkTest, AnUnfilledBannerTriesAgainAndAClickExpandsItForAWhile) {
  AdSettings s = Quick();
  s.bannerRetrySeconds = 5;
  s.clickExpandedSeconds = 2;
  Start(s);
  // The script covers one load only. The retry falls back to the banner fill rate of 1 and
  // succeeds.
  sdk.ScriptNext("unit-b", AdOutcome::NoFill);
  sdk.CreateBanner("unit-b", BannerPosition::BottomCenter);
  Advance(0.6);
  EXPECT_EQ(rec.events, std::vector<std::string>{"banner failed unit-b NoFill"});
  EXPECT_FALSE(sdk.Banners()[0].loaded);
  // The first load fails at about 0.5 s, the retry starts 5 s later and fills at about 6 s; the
  // clock now stands at 6.1 s after creation.
  Advance(5.5);
  EXPECT_EQ(rec.events.back(), "impression unit-b");
  rec.events.clear();
  Request([&] { sdk.ClickBanner("unit-b"); });
  Advance(1);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"banner clicked unit-b", "banner expanded unit-b"}));
  // 2.1 s after the click, just beyond the 2 s expansion.
  Advance(1.1);
  EXPECT_EQ(rec.events.back(), "banner collapsed unit-b");
}

TEST_F(AdSdkTest, ConsentDecidesPersonalisedImpressionsAndWorksBeforeInitialisation) {
  // Called before Start to show that the choice survives SetSettings and Initialize: the first
  // impression below is not personalised.
  sdk.RevokeConsent();
  EXPECT_FALSE(sdk.CanCollectPersonalInfo());
  Start();
  sdk.RequestInterstitial("unit-i");
  Advance(0.6);
  sdk.ShowInterstitial("unit-i");
  Advance(5);
  sdk.GrantConsent();
  EXPECT_FALSE(sdk.ShouldShowConsentDialog());
  sdk.RequestInterstitial("unit-i");
  Advance(0.6);
  sdk.ShowInterstitial("unit-i");
  Advance(5);
  ASSERT_EQ(rec.impressions.size(), 2u);
  EXPECT_FALSE(rec.impressions[0].personalised);
  EXPECT_TRUE(rec.impressions[1].personalised);
  EXPECT_GT(rec.impressions[1].publisherRevenue, 0);
  EXPECT_NE(rec.impressions[1].ToJson().find("\"adunit_id\":\"unit-i\""), std::string::npos);
}

TEST_F(AdSdkTest, HandlersMayRequestAgainWithoutReentry) {
  // A wrapper that re-requests on every failure, as the game's does, must not spin inside Update.
  struct Rerequester : AdListener {
    AdMediationSdk* sdk = nullptr;
    int failures = 0;
    void OnRewardedFailed(const std::string& u, const std::string&) override {
      ++failures;
      sdk->RequestRewarded(u);
    }
    void OnRewardedFailedToPlay(const std::string&, const std::string&) override {
      ++failures;
      sdk->ShowRewarded("unit-r2");  // the fallback also has nothing loaded
    }
  } again;
  again.sdk = &sdk;
  AdSettings s = Quick();
  s.fillRate = 0;
  Start(s);
  sdk.AddListener(&again);
  sdk.RequestRewarded("unit-r1");
  // 2.6 s holds about five loads of 0.5 s; the limits of 4 and 6 leave room for frame rounding. A
  // request answered inside its handler would run far beyond that.
  Advance(2.6);  // one failed load per 0.5 s
  EXPECT_GE(again.failures, 4);
  EXPECT_LE(again.failures, 6);
  const int before = again.failures;
  sdk.ShowRewarded("unit-r1");
  // Exactly one frame, which delivers the failure for unit-r1. The tick itself is not moved, so an
  // Advance added after this would repeat the same time.
  sdk.Update((tick + 1) / 60.0);
  EXPECT_EQ(again.failures, before + 1) << "the fallback's own failure waits for the next frame";
  // The listener is a local while the SDK belongs to the fixture and outlives it, so its pointer
  // must be removed before the test returns.
  sdk.RemoveListener(&again);
}

}  // namespace
}  // namespace plk
