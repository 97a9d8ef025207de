#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/sdk/AdTypes.h"

// The ad wrapper's event half: the ad-unit identifiers and availability flags. It starts the
// ad-mediation SDK and, once the SDK is initialised, loads the network adapters and reports ready.
// Of the SDK's events it handles the availability flags and keeps a banner hidden while the
// consent popup is open; the rewarded and interstitial reactions come with the placement policy.
class NimboAdEventManager : public plk::Component, public plk::AdListener {
 public:
  std::string interstitialIdAndroid, interstitialIdIos;
  std::string bannerIdAndroid, bannerIdIos;
  std::string rewardedIdAndroid, rewardedIdIos;
  std::vector<std::string> interstitialId = {""};
  std::vector<std::string> bannerId = {""};
  std::vector<std::string> rewardedId = {"", ""};
  std::string androidBackupReward, iosBackupReward;
  bool interstitialAvailable = false;
  bool rewardVideoAvailable = false;
  bool rewardVideoAvailable2 = false;
  bool bannerAvailable = false;
  bool adsReady = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnSdkInitialized(const std::string& adUnitId) override;
  void OnBannerLoaded(const std::string& adUnitId, float height) override;
  void OnInterstitialLoaded(const std::string& adUnitId) override;
  void OnRewardedLoaded(const std::string& adUnitId) override;
};
