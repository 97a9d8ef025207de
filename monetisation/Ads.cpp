#include "monetisation/Ads.h"

#include "game/Core.h"
#include "game/Services.h"
#include "game/gv.h"
#include "game/pd.h"
#include "monetisation/NimboAdEventManager.h"
#include "monetisation/NimboAdManager.h"
#include "platform/Log.h"

namespace {
NimboAdEventManager* Events() {
  NimboAdManager* m = gv::core ? gv::core->nimboAdManager : nullptr;
  return m && m->adsReady() ? m->adEvent : nullptr;
}
}  // namespace

void Ads::Setup() {}

void Ads::TryRewardLoad() {
  NimboAdEventManager* e = Events();
  if (!e) return;
  if (!e->rewardVideoAvailable) {
    plk::Log::Message("REWARD REQUEST NIMBO1: " + e->rewardedId[0]);
    Services::sdk().ads.RequestRewarded(e->rewardedId[0]);
  }
}

void Ads::FirstBannerLoad() {
  if (pd::saveData && pd::saveData->removedAds) return;
  if (gv::core && gv::core->nimboAdManager) gv::core->nimboAdManager->CreateBanner();
}

void Ads::KillBanner() {
  if (gv::core && gv::core->nimboAdManager) gv::core->nimboAdManager->DestroyBanner();
}

void Ads::ForceLoadInterstitialReward() {
  NimboAdEventManager* e = Events();
  if (e && !e->interstitialAvailable) Services::sdk().ads.RequestInterstitial(e->interstitialId[0]);
}

void Ads::ShowInterstitial(bool isRetry, bool isMiddleAd) {
  if (gv::core) gv::core->PostInterstitial(isRetry, false, isMiddleAd);
}

bool Ads::GetRewardAvailable() {
  NimboAdEventManager* e = Events();
  return e && e->rewardVideoAvailable;
}
