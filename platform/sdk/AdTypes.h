#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plk {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

// What the next load request on a unit turns into. Anything but NoFill fills, and the loaded ad
// then plays out as named when shown.
enum class AdOutcome { NoFill, Watched, ClosedEarly, FailedToPlay };
const char* AdOutcomeName(AdOutcome outcome);
// Reads "no fill", "watched", "closed early", "failed to play" (or with '-' or '_' for the spaces).
std::optional<AdOutcome> AdOutcomeFromName(std::string_view name);

enum class AdConsentStatus { Unknown, Granted, Denied };
enum class BannerPosition { BottomCenter, TopCenter };

// What an ad shows: the renderer draws its screen or strip from this.
struct AdCreative {
  std::string advertiser;
  std::string headline;
  std::string callToAction;
  uint32_t accentRgb = 0x3A7BD5;  // 0xRRGGBB
};

// Timings are seconds of the clock passed to Update; rates are chances in [0, 1].
struct AdSettings {
  double initSeconds = 1.2;     // Initialize to the initialised event
  double loadSecondsMin = 0.6;  // an ad request takes a random time in [min, max]
  double loadSecondsMax = 2.0;
  double fillRate = 0.9;  // unscripted interstitial and rewarded requests
  double bannerFillRate = 0.95;
  double failToPlayRate = 0.02;              // a filled ad that then fails when shown
  double expirySeconds = 4 * 3600.0;         // a loaded ad not shown by then goes stale
  double bannerRefreshSeconds = 30;          // a shown banner loads a new creative this often
  double bannerRetrySeconds = 15;            // after a banner failed to load
  double interstitialCloseDelaySeconds = 5;  // the close button appears after this
  double rewardedSeconds = 30;               // video length: the countdown before the reward
  double clickExpandedSeconds = 2;           // a clicked banner stays expanded this long
  // The simulated viewer of headless runs: when nothing is scripted it watches to the end,
  // or with earlyCloseRate closes a rewarded ad after viewerEarlyCloseSeconds.
  double earlyCloseRate = 0;
  double viewerEarlyCloseSeconds = 5;
  double viewerReactionSeconds = 1;  // it taps close this long after close becomes possible
  std::string rewardLabel = "Reward";
  float rewardAmount = 1;
  double ecpmUsd = 8.0;  // revenue per thousand full-screen impressions
  double bannerEcpmUsd = 0.6;
  double nonPersonalisedFactor = 0.5;  // revenue scale without consent for personalised ads
  std::vector<std::string> networks = {"house", "network-a", "network-b"};
  // Made-up advertisers: filled ads pick one at random.
  std::vector<AdCreative> creatives = {
      {"Harbour Blocks", "Stack, match and set sail!", "Play free", 0x2E86DE},
      {"Tiny Orchard", "Grow a garden in one minute a day", "Install", 0x27AE60},
      {"Word Lantern", "Light up the grid, one word at a time", "Try it", 0xF39C12},
      {"Rocket Chef", "Cook across the galaxy", "Get it now", 0xC0392B}};
  std::string country = "US";
  bool gdprApplies = true;
  // A person closes ads in a window; otherwise (headless) the simulated viewer does.
  bool interactive = false;
  uint64_t seed = 1;
};

// What the SDK is initialised with: ids issued by the ad service, passed in from the build settings.
struct AdSdkConfiguration {
  AdSdkConfiguration(std::string unit = "", std::string key = "")
      : adUnitId(std::move(unit)), appKey(std::move(key)) {}
  std::string adUnitId;  // required: names the app to the service
  std::string appKey;    // optional; kept for the service, never logged or dumped
};

// Targeting of a rewarded request; 99999 for latitude and longitude means no location.
struct RewardedRequest {
  std::string networkRestrictions;
  std::string keywords;
  std::string userDataKeywords;
  double latitude = 99999;
  double longitude = 99999;
  std::string customerId;
};

// One paid impression: what reached the ad service's revenue reports.
struct ImpressionData {
  std::string impressionId;
  std::string adUnitId;
  std::string adUnitFormat;
  std::string networkName;
  std::string country;
  std::string currency = "USD";
  std::string precision = "estimated";
  double publisherRevenue = 0;  // in currency, for this single impression
  bool personalised = false;
  std::string ToJson() const;
};

// The on-screen state of a full-screen ad, for the renderer and the window's input.
struct AdScreen {
  bool showing = false;
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string networkName;
  AdCreative creative;
  double elapsedSeconds = 0;    // played so far, pauses excluded
  double durationSeconds = 0;   // rewarded: the video length
  double remainingSeconds = 0;  // rewarded: the countdown to the reward
  bool closeEnabled = false;
  double closeEnabledInSeconds = 0;
  bool askingToCloseEarly = false;  // rewarded closed early: "close and lose the reward?"
  bool rewardEarned = false;
};

struct BannerView {
  std::string adUnitId;
  BannerPosition position = BannerPosition::BottomCenter;
  bool loaded = false;
  bool visible = false;
  std::string networkName;
  AdCreative creative;
  float widthDp = 320;
  float heightDp = 50;
};

// Receives the SDK's events, always from inside AdMediationSdk::Update on the main thread.
// Every method has an empty default, so a listener overrides only what it handles.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnSdkInitialized(const std::string& /*adUnitId*/) {}
  virtual void OnImpressionTracked(const std::string& /*adUnitId*/, const ImpressionData& /*data*/) {}
  virtual void OnBannerFailed(const std::string& /*adUnitId*/, const std::string& /*error*/) {}
  virtual void OnBannerLoaded(const std::string& /*adUnitId*/, float /*heightDp*/) {}
  virtual void OnBannerClicked(const std::string& /*adUnitId*/) {}
  virtual void OnBannerExpanded(const std::string& /*adUnitId*/) {}
  virtual void OnBannerCollapsed(const std::string& /*adUnitId*/) {}
  virtual void OnInterstitialLoaded(const std::string& /*adUnitId*/) {}
  virtual void OnInterstitialFailed(const std::string& /*adUnitId*/, const std::string& /*error*/) {}
  virtual void OnInterstitialDismissed(const std::string& /*adUnitId*/) {}
  virtual void OnInterstitialExpired(const std::string& /*adUnitId*/) {}
  virtual void OnInterstitialShown(const std::string& /*adUnitId*/) {}
  virtual void OnInterstitialClicked(const std::string& /*adUnitId*/) {}
  virtual void OnRewardedShown(const std::string& /*adUnitId*/) {}
  virtual void OnRewardedClosed(const std::string& /*adUnitId*/) {}
  virtual void OnRewardedFailed(const std::string& /*adUnitId*/, const std::string& /*error*/) {}
  virtual void OnRewardedLoaded(const std::string& /*adUnitId*/) {}
  virtual void OnRewardedClicked(const std::string& /*adUnitId*/) {}
  virtual void OnRewardedExpired(const std::string& /*adUnitId*/) {}
  virtual void OnRewardedFailedToPlay(const std::string& /*adUnitId*/, const std::string& /*error*/) {}
  virtual void OnRewardedReceivedReward(const std::string& /*adUnitId*/, const std::string& /*label*/,
                                        float /*amount*/) {}
  virtual void OnRewardedLeavingApplication(const std::string& /*adUnitId*/) {}
  virtual void OnConsentDialogLoaded() {}
};

}  // namespace plk
