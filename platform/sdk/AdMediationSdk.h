#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/AdEventBus.h"
#include "platform/sdk/AdMarket.h"
#include "platform/sdk/AdSession.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/SdkTimeline.h"

namespace plk {

// Stand-in for the ad-mediation service. Requests return at once; their answers arrive as
// AdListener events from inside Update(), never from the request itself. Requests before the SDK
// is initialised, or for a unit whose network adapters were not loaded, are ignored with a warning.
// A unit holds at most one loaded ad; a loaded ad expires after AdSettings::expirySeconds.
class AdMediationSdk {
 public:
  explicit AdMediationSdk(AdSettings settings = {});
  AdMediationSdk(const AdMediationSdk&) = delete;  // listeners and subscribers hold its address
  AdMediationSdk& operator=(const AdMediationSdk&) = delete;

  const AdSettings& Settings() const { return settings_; }
  // Replaces the settings and reseeds the random source; running requests keep their old timing.
  void SetSettings(const AdSettings& settings);

  // Pumped once per frame with a clock that keeps running while an ad is on screen.
  void Update(double nowSeconds);
  // Back to a freshly made SDK with the same settings: no listeners, scripts, units or history.
  void Reset();

  // Listeners must outlive their registration; adding one twice keeps one registration.
  void AddListener(AdListener* listener);
  void RemoveListener(AdListener* listener);
  // Revenue feed for other SDKs (attribution); the id unsubscribes.
  int SubscribeImpressions(std::function<void(const ImpressionData&)> onImpression);
  void UnsubscribeImpressions(int subscriptionId);

  void Initialize(const AdSdkConfiguration& configuration);
  bool IsSdkInitialized() const { return initialized_; }
  void LoadNetworkAdapters(AdFormat format, const std::vector<std::string>& adUnitIds);

  // Consent works before initialisation; it decides whether impressions are personalised.
  void GrantConsent();
  void RevokeConsent();
  AdConsentStatus ConsentStatus() const { return consent_; }
  bool CanCollectPersonalInfo() const;
  bool ShouldShowConsentDialog() const;
  void LoadConsentDialog();
  bool IsConsentDialogLoaded() const { return consentDialogLoaded_; }
  void ShowConsentDialog();

  void CreateBanner(const std::string& adUnitId, BannerPosition position);
  void ShowBanner(const std::string& adUnitId, bool show);
  void DestroyBanner(const std::string& adUnitId);

  void RequestInterstitial(const std::string& adUnitId, const std::string& keywords = "",
                           const std::string& userDataKeywords = "");
  bool IsInterstitialReady(const std::string& adUnitId) const;
  // A full-screen ad (interstitial or rewarded) is on screen: another one is refused until it closes.
  bool IsShowingFullScreenAd() const { return session_.has_value(); }
  // With nothing loaded this only warns; an ad that cannot play reports "interstitial failed".
  void ShowInterstitial(const std::string& adUnitId);

  void RequestRewarded(const std::string& adUnitId, const RewardedRequest& request = {});
  bool HasRewarded(const std::string& adUnitId) const;
  // With nothing loaded the answer is "rewarded failed to play" with "AdNotReady".
  void ShowRewarded(const std::string& adUnitId, const std::string& customData = "");

  // Tests and the harness: the outcomes of the next load requests on a unit, in order. Scripted
  // ads play out by themselves even in a window; unscripted ones follow the settings.
  void ScriptNext(const std::string& adUnitId, AdOutcome outcome);
  size_t ScriptedLeft(const std::string& adUnitId) const;

  // The window's view and input. Answers to these arrive at the next Update like any other event.
  AdScreen Screen() const;
  std::vector<BannerView> Banners() const;
  void CloseAd();       // interstitial: once enabled; rewarded before its end: asks first
  void ConfirmClose();  // rewarded, asked: close now without the reward
  void ResumeAd();      // rewarded, asked: keep watching
  void ClickAd();
  void ClickBanner(const std::string& adUnitId);

  const std::deque<AdEventBus::Record>& History() const { return events_.History(); }
  std::string DumpJson() const;

 private:
  enum class LoadState { Idle, Loading, Loaded };
  struct Unit {
    LoadState state = LoadState::Idle;
    uint64_t generation = 0;
    AdOutcome outcome = AdOutcome::Watched;
    bool scripted = false;
    std::string network;
    AdCreative creative;
  };
  struct Banner {
    BannerView view;
    uint64_t generation = 0;
    bool refreshDue = false;
    bool impressionDue = false;
  };
  using UnitKey = std::pair<AdFormat, std::string>;

  bool CheckReady(const char* request, const std::string& adUnitId);
  Unit* FindUnit(AdFormat format, const std::string& adUnitId, const char* request);
  void RequestFullscreen(AdFormat format, const std::string& adUnitId, const char* request);
  void FinishLoad(const UnitKey& key, uint64_t generation);
  void Expire(const UnitKey& key, uint64_t generation);
  void LoadBanner(const std::string& adUnitId);
  void FinishBannerLoad(const std::string& adUnitId, uint64_t generation, AdOutcome outcome);
  void RefreshBanner(const std::string& adUnitId, uint64_t generation);
  bool BeginShow(AdFormat format, const std::string& adUnitId, const char* request);
  void PayRewardIfDue();
  void AdvanceSession();
  void CloseSession(uint64_t sessionId);
  void TrackImpression(AdFormat format, const std::string& adUnitId, const std::string& network);

  AdSettings settings_;
  AdMarket market_;  // after settings_, which it reads
  SdkTimeline timeline_;
  AdEventBus events_;  // after timeline_, which it posts on
  bool initializing_ = false;
  bool initialized_ = false;
  AdSdkConfiguration configuration_;
  std::set<UnitKey> adapters_;
  std::map<UnitKey, Unit> units_;
  std::map<std::string, Banner> banners_;
  std::optional<AdSession> session_;
  uint64_t sessionId_ = 0;
  bool sessionShown_ = false;
  uint64_t nextGeneration_ = 1;
  uint64_t impressions_ = 0;
  AdConsentStatus consent_ = AdConsentStatus::Unknown;
  bool consentDialogLoaded_ = false;
};

}  // namespace plk
