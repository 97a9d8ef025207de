#include "monetisation/NimboAdEventManager.h"

#include <sstream>

#include "game/Core.h"
#include "game/Services.h"
#include "game/gv.h"
#include "monetisation/Ads.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/NimboAdManager.h"
#include "platform/Log.h"
#include "platform/Scene.h"

void NimboAdEventManager::Awake() {
  rewardedId = std::vector<std::string>(2);
  interstitialId[0] = interstitialIdAndroid;
  bannerId[0] = bannerIdAndroid;
  rewardedId[0] = rewardedIdAndroid;
  rewardedId[1] = androidBackupReward;
}

void NimboAdEventManager::Start() {
  plk::AdMediationSdk& sdk = Services::sdk().ads;
  sdk.Initialize({bannerId[0]});
  sdk.AddListener(this);
  gameObject()
      .scene()
      ->StartSequence(this)
      .WaitUntil([&sdk] { return sdk.IsSdkInitialized(); })
      .Do([this, &sdk] {
        sdk.LoadNetworkAdapters(plk::AdFormat::Interstitial, interstitialId);
        sdk.LoadNetworkAdapters(plk::AdFormat::Banner, bannerId);
        sdk.LoadNetworkAdapters(plk::AdFormat::Rewarded, rewardedId);
        adsReady = true;
        if (gv::core) {
          gv::core->SetupAds();
          if (gv::core->adsRef) gv::core->adsRef->FirstBannerLoad();
        }
      });
}

void NimboAdEventManager::OnDestroy() {
  Services::sdk().ads.RemoveListener(this);
}

void NimboAdEventManager::OnSdkInitialized(const std::string& adUnitId) {
  plk::Log::Message("AdEvent: SDK initialised! " + adUnitId);
}

void NimboAdEventManager::OnBannerLoaded(const std::string& adUnitId, float height) {
  std::ostringstream line;
  line << "AdEvent: Banner loaded " << adUnitId << ", " << height;
  plk::Log::Message(line.str());
  bannerAvailable = true;
  if (gv::core && gv::core->gdprManager && gv::core->gdprManager->isShown() && gv::core->nimboAdManager)
    gv::core->nimboAdManager->ShowBanner(false);
}

void NimboAdEventManager::OnInterstitialLoaded(const std::string&) {
  plk::Log::Message("AdEvent: Interstitial loaded");
  interstitialAvailable = true;
}

void NimboAdEventManager::OnRewardedLoaded(const std::string& adUnitId) {
  plk::Log::Message("AdEvent: Rewarded video loaded");
  if (adUnitId == rewardedId[0])
    rewardVideoAvailable = true;
  else if (adUnitId == rewardedId[1])
    rewardVideoAvailable2 = true;
}
