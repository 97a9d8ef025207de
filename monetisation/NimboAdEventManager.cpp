#include "monetisation/NimboAdEventManager.h"

#include "game/Core.h"
#include "game/Services.h"
#include "game/gv.h"
#include "monetisation/Ads.h"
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
  gameObject().scene()->StartSequence(this)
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
