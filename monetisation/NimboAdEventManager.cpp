/*
 * Turns the ad SDK's callbacks into requests for the next ad and into calls on the placement
 * policy. Awake fills the ad-unit lists, Start passes them to the SDK and waits for it, and from
 * then on the listener methods drive everything. The rewarded handlers tell the two units apart by
 * comparing the event's id with rewardedId. The reward itself travels through the policy's
 * gotReward flag, which is raised here and acted on when the ad closes.
 */
#include "monetisation/NimboAdEventManager.h"

#include <sstream>

#include "common/CoreApi.h"
#include "common/Services.h"
#include "common/gv.h"
#include "monetisation/Ads.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/NimboAdManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"

namespace {
// Looked up again for every event, because the core or its manager may not exist yet; callers skip
// their work on null.
NimboAdManager* Manager() {
  return gv::core ? gv::core->nimboAdManager : nullptr;
}
Ads* Policy() {
  return gv::core ? gv::core->adsRef : nullptr;
}
void AppendDebug(const std::string& text) {
  if (gv::core && gv::core->debugTxt) gv::core->debugTxt->text += text;
}
// Joins two values of any streamable type, so a float height needs no conversion: "AdEvent: Banner
// loaded ", "unit" and 50.0f give "AdEvent: Banner loaded unit, 50".
template <class A, class B>
std::string Two(const char* what, const A& a, const B& b) {
  std::ostringstream line;
  line << what << a << ", " << b;
  return line.str();
}
void LoadInterstitial() {
  if (NimboAdManager* m = Manager()) m->LoadInterstitial();
}
// The same rewarded request again for the unit an event named; dropped until ads are ready.
void ReRequest(const std::string& adUnitId) {
  if (NimboAdManager* m = Manager(); m && m->adsReady()) NimboAdManager::RequestRewarded(adUnitId);
}
}  // namespace

void NimboAdEventManager::Awake() {
  // One scene holds the game for the whole run, so the wrapper's object lives as long as it.
  rewardedId = std::vector<std::string>(2);
  // Start and the rewarded handlers read these lists, not the separate id strings, so they must be
  // filled first. Index 0 is the main unit and index 1 of rewardedId the backup; the handlers rely
  // on both slots existing.
  interstitialId[0] = interstitialIdAndroid;
  bannerId[0] = bannerIdAndroid;
  rewardedId[0] = rewardedIdAndroid;
  rewardedId[1] = androidBackupReward;
}

void NimboAdEventManager::Start() {
  plk::AdMediationSdk& sdk = Services::sdk().ads;
  sdk.Initialize({bannerId[0]});
  sdk.AddListener(this);
  // Start returns at once and the sequence carries on when the SDK reports itself initialised.
  // Adapters for all three formats are requested before the core is told to set up its ads.
  gameObject()
      .scene()
      ->StartSequence(this)
      .WaitUntil([&sdk] { return sdk.IsSdkInitialized(); })
      .Do([this, &sdk] {
        sdk.LoadNetworkAdapters(plk::AdFormat::Interstitial, interstitialId);
        sdk.LoadNetworkAdapters(plk::AdFormat::Banner, bannerId);
        sdk.LoadNetworkAdapters(plk::AdFormat::Rewarded, rewardedId);
        // Raised before SetupAds and FirstBannerLoad, so whatever they run already sees the
        // wrapper as ready.
        adsReady = true;
        if (gv::core) {
          gv::core->SetupAds();
          if (gv::core->adsRef) gv::core->adsRef->FirstBannerLoad();
        }
      });
}

void NimboAdEventManager::OnDestroy() {
  // The SDK was given a pointer to this component, so it has to be withdrawn before the component
  // goes away.
  Services::sdk().ads.RemoveListener(this);
}

void NimboAdEventManager::OnSdkInitialized(const std::string& adUnitId) {
  plk::Log::Message("AdEvent: SDK initialised! " + adUnitId);
}

void NimboAdEventManager::OnImpressionTracked(const std::string& adUnitId, const plk::ImpressionData& data) {
  plk::Log::Message(Two("AdEvent: Impression tracked ", adUnitId, data.ToJson()));
}

void NimboAdEventManager::OnBannerFailed(const std::string& adUnitId, const std::string& error) {
  plk::Log::Message(Two("AdEvent: Banner failed ", adUnitId, error));
}

void NimboAdEventManager::OnBannerLoaded(const std::string& adUnitId, float height) {
  plk::Log::Message(Two("AdEvent: Banner loaded ", adUnitId, height));
  bannerAvailable = true;
  // A banner can finish loading while the consent popup is open; it is hidden again so that it
  // doesn't cover the popup. EndGDPRPopup asks for it back unless ads were removed.
  if (gv::core && gv::core->gdprManager && gv::core->gdprManager->isShown() && Manager())
    Manager()->ShowBanner(false);
}

void NimboAdEventManager::OnBannerClicked(const std::string&) {
  plk::Log::Message("AdEvent: Banner clicked");
}

void NimboAdEventManager::OnBannerExpanded(const std::string&) {
  plk::Log::Message("AdEvent: Banner expanded");
}

void NimboAdEventManager::OnBannerCollapsed(const std::string&) {
  plk::Log::Message("AdEvent: Banner collapsed");
}

void NimboAdEventManager::OnInterstitialLoaded(const std::string&) {
  plk::Log::Message("AdEvent: Interstitial loaded");
  interstitialAvailable = true;
}

void NimboAdEventManager::OnInterstitialFailed(const std::string& adUnitId, const std::string& error) {
  LoadInterstitial();
  plk::Log::Message(Two("AdEvent: Interstitial failed ", adUnitId, error));
}

void NimboAdEventManager::OnInterstitialDismissed(const std::string&) {
  plk::Log::Message("AdEvent: Interstitial dismissed");
  // The next interstitial is requested before the policy hears of the close, so loading is already
  // under way when play resumes.
  LoadInterstitial();
  if (Ads* ads = Policy()) ads->InterstitialAdClosedEvent();
}

void NimboAdEventManager::OnInterstitialExpired(const std::string&) {
  LoadInterstitial();
  plk::Log::Message("AdEvent: Interstitial expired");
}

void NimboAdEventManager::OnInterstitialShown(const std::string&) {
  LoadInterstitial();
  plk::Log::Message("AdEvent: Interstitial shown");
}

void NimboAdEventManager::OnInterstitialClicked(const std::string&) {
  plk::Log::Message("AdEvent: Interstitial clicked");
}

void NimboAdEventManager::OnRewardedShown(const std::string& adUnitId) {
  plk::Log::Message("AdEvent: Rewarded video shown");
  plk::Log::Message("REWARD REQUEST SHOWN: " + adUnitId);
  ReRequest(adUnitId);
}

void NimboAdEventManager::OnRewardedClosed(const std::string& adUnitId) {
  plk::Log::Message("AdEvent: Rewarded video closed");
  if (Ads* ads = Policy()) {
    // The backup unit pays on close, and so does a present's bonus from either unit.
    if (adUnitId == rewardedId[1]) ads->gotReward = true;
    // gotReward has to be settled before RewardedVideoAdClosedEvent, which is the policy's cue to
    // act on it. For example, a "continue" ad closing on rewardedId[0] matches neither test, so
    // the flag stays as OnRewardedReceivedReward left it.
    if (ads->rewardType == "presentBonus") ads->gotReward = true;
    ads->RewardedVideoAdClosedEvent();
  }
  plk::Log::Message("REWARD REQUEST CLOSED: " + adUnitId);
  ReRequest(adUnitId);
}

void NimboAdEventManager::OnRewardedFailed(const std::string& adUnitId, const std::string& error) {
  plk::Log::Message("REWARD REQUEST FAILED: " + adUnitId);
  ReRequest(adUnitId);
  plk::Log::Message(Two("AdEvent: Rewarded video failed ", adUnitId, error));
}

void NimboAdEventManager::OnRewardedLoaded(const std::string& adUnitId) {
  plk::Log::Message("AdEvent: Rewarded video loaded");
  NimboAdManager* m = Manager();
  if (adUnitId == rewardedId[0]) {
    AppendDebug("\nLOADED 1");
    rewardVideoAvailable = true;
    // Each unit starts the other's load only while the other has not loaded. If the first unit
    // loads first, the flags are true and false, so LoadRewardedVideo2 runs; when the backup then
    // loads, both are true and the chain stops. The second branch mirrors this for a backup that
    // loads first.
    if (!rewardVideoAvailable2) {
      AppendDebug("\nSTART REWARD LOAD 2a");
      if (m) m->LoadRewardedVideo2();
    }
  } else if (adUnitId == rewardedId[1]) {
    AppendDebug("\nLOADED 2");
    rewardVideoAvailable2 = true;
    if (!rewardVideoAvailable) {
      AppendDebug("\nSTART REWARD LOAD 1a");
      if (m) m->LoadRewardedVideo();
    }
  }
}

void NimboAdEventManager::OnRewardedClicked(const std::string&) {
  plk::Log::Message("AdEvent: Rewarded video clicked");
}

void NimboAdEventManager::OnRewardedExpired(const std::string& adUnitId) {
  plk::Log::Message("REWARD REQUEST EXPIRED: " + adUnitId);
  ReRequest(adUnitId);
}

void NimboAdEventManager::OnRewardedFailedToPlay(const std::string& adUnitId, const std::string&) {
  plk::Log::Message("REWARD REQUEST FAILED PLAY: " + adUnitId);
  ReRequest(adUnitId);
  // A first unit that cannot play hands over to the backup, so the player may still get an ad. A
  // failing backup is only requested again, as there is no third unit to try.
  if (adUnitId == rewardedId[0]) {
    AppendDebug("\nFAILED 1, TRYING 2");
    if (NimboAdManager* m = Manager()) m->ShowRewardedVideo2();
  }
  plk::Log::Message("AdEvent: Rewarded video failed to play");
}

void NimboAdEventManager::OnRewardedReceivedReward(const std::string& adUnitId, const std::string& label, float) {
  plk::Log::Message(Two("AdEvent: Rewarded video received reward ", adUnitId, label));
  AppendDebug("\nRECEIVED REWARD!");
  // Only marks the reward as earned; handing it over waits for the close event. The label is just
  // logged and the amount is not used.
  if (Ads* ads = Policy()) ads->gotReward = true;
}

void NimboAdEventManager::OnRewardedLeavingApplication(const std::string&) {
  plk::Log::Message("AdEvent: Rewarded video leaving application");
}

void NimboAdEventManager::OnConsentDialogLoaded() {
  // The dialog is shown as soon as it has loaded, with no further condition.
  Services::sdk().ads.ShowConsentDialog();
}
