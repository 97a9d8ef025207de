#pragma once
#include <string>

#include "platform/Component.h"

// The ad placement policy. Start-up needs its set-up, the rewarded loads, the first banner, the
// banner's removal and the interstitial load on focus; when to show which ad is the policy's own.
class Ads : public plk::Component {
 public:
  bool wasSetup = false;
  bool gotReward = false;
  std::string rewardType;
  void Setup();
  void TryRewardLoad();
  void FirstBannerLoad();
  void KillBanner();
  void ForceLoadInterstitialReward();
  // An interstitial opportunity; the controller's PostInterstitial follows, shown or not.
  void ShowInterstitial(bool isRetry, bool isMiddleAd);
  bool GetRewardAvailable();
};
