/*
 * Turns the game's ad commands into calls on the SDK's ads service, taking unit ids and flags from
 * the NimboAdEventManager on the same game object. Start caches that component; before Start,
 * Events looks it up on every call, so commands work in either order. Banner, interstitial and
 * rewarded commands pass through adsReady and do nothing while the component is missing or not
 * ready. Consent calls, FullScreenAdShowing and the static RequestRewarded skip that gate.
 */
#include "monetisation/NimboAdManager.h"

#include "common/Services.h"
#include "common/pd.h"
#include "monetisation/NimboAdEventManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void NimboAdManager::Start() {
  adEvent = gameObject().GetComponent<NimboAdEventManager>();
}

NimboAdEventManager* NimboAdManager::Events() const {
  return adEvent ? adEvent : gameObject().GetComponent<NimboAdEventManager>();
}

bool NimboAdManager::adsReady() const {
  const NimboAdEventManager* e = Events();
  return e && e->adsReady;
}

void NimboAdManager::RequestRewarded(const std::string& adUnitId) {
  plk::RewardedRequest request;  // no restrictions or keywords; 99999 is "no location"
  request.latitude = 99999;
  request.longitude = 99999;
  Services::sdk().ads.RequestRewarded(adUnitId, request);
}

void NimboAdManager::CreateBanner() {
  if (adsReady()) Services::sdk().ads.CreateBanner(Events()->bannerId[0], plk::BannerPosition::BottomCenter);
}

void NimboAdManager::ShowBanner(bool state) {
  if (adsReady()) Services::sdk().ads.ShowBanner(Events()->bannerId[0], state);
}

void NimboAdManager::DestroyBanner() {
  if (adsReady()) Services::sdk().ads.DestroyBanner(Events()->bannerId[0]);
}

void NimboAdManager::LoadInterstitial() {
  if (adsReady()) Services::sdk().ads.RequestInterstitial(Events()->interstitialId[0], "", "");
}

bool NimboAdManager::FullScreenAdShowing() { return Services::sdk().ads.IsShowingFullScreenAd(); }

void NimboAdManager::ShowInterstitial() {
  if (adsReady()) Services::sdk().ads.ShowInterstitial(Events()->interstitialId[0]);
}

void NimboAdManager::LoadRewardedVideo() {
  if (!adsReady()) return;
  plk::Log::Message("REWARD REQUEST NIMBO1: " + Events()->rewardedId[0]);
  RequestRewarded(Events()->rewardedId[0]);
}

void NimboAdManager::ShowRewardedVideo() {
  if (!adsReady()) return;
  // Cleared before the show call: if the SDK reported a newly loaded ad during the call, clearing
  // afterwards would wipe that news. The second rewarded unit does the same with its own flag and
  // index 1.
  Events()->rewardVideoAvailable = false;
  Services::sdk().ads.ShowRewarded(Events()->rewardedId[0], "");
}

void NimboAdManager::LoadRewardedVideo2() {
  if (!adsReady()) return;
  plk::Log::Message("REWARD REQUEST NIMBO2: " + Events()->rewardedId[1]);
  RequestRewarded(Events()->rewardedId[1]);
}

void NimboAdManager::ShowRewardedVideo2() {
  if (!adsReady()) return;
  Events()->rewardVideoAvailable2 = false;
  Services::sdk().ads.ShowRewarded(Events()->rewardedId[1], "");
}

void NimboAdManager::CheckConsent() {
  // Consent needs a loaded save record holding exactly 1. A null record or another value, such as
  // 0, revokes it, so the default is no consent.
  if (pd::saveData && pd::saveData->personalisedAds == 1)
    GiveConsent();
  else
    RevokeConsent();
}

void NimboAdManager::GiveConsent() {
  Services::sdk().ads.GrantConsent();
}

void NimboAdManager::RevokeConsent() {
  Services::sdk().ads.RevokeConsent();
}
