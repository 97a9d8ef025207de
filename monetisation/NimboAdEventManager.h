#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/sdk/AdTypes.h"

// The ad wrapper's event half: the ad-unit identifiers (build settings) and availability flags.
// It starts the ad-mediation SDK, reports ready once the SDK is initialised and the network
// adapters are loaded, and reacts to every SDK event: it keeps an interstitial and both rewarded
// units loaded by requesting them again after every show, close, failure and expiry, settles
// whether a rewarded ad earned its reward, and tells the placement policy when an ad closes.
class NimboAdEventManager : public plk::Component, public plk::AdListener {
 public:
  std::string interstitialIdAndroid, interstitialIdIos;
  std::string bannerIdAndroid, bannerIdIos;
  std::string rewardedIdAndroid, rewardedIdIos;
  std::vector<std::string> interstitialId = {""};
  std::vector<std::string> bannerId = {""};
  std::vector<std::string> rewardedId = {"", ""};  // [0] the first unit, [1] the backup unit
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
  void OnImpressionTracked(const std::string& adUnitId, const plk::ImpressionData& data) override;
  void OnBannerFailed(const std::string& adUnitId, const std::string& error) override;
  void OnBannerLoaded(const std::string& adUnitId, float height) override;
  void OnBannerClicked(const std::string& adUnitId) override;
  void OnBannerExpanded(const std::string& adUnitId) override;
  void OnBannerCollapsed(const std::string& adUnitId) override;
  void OnInterstitialLoaded(const std::string& adUnitId) override;
  void OnInterstitialFailed(const std::string& adUnitId, const std::string& error) override;
  void OnInterstitialDismissed(const std::string& adUnitId) override;
  void OnInterstitialExpired(const std::string& adUnitId) override;
  void OnInterstitialShown(const std::string& adUnitId) override;
  void OnInterstitialClicked(const std::string& adUnitId) override;
  void OnRewardedShown(const std::string& adUnitId) override;
  void OnRewardedClosed(const std::string& adUnitId) override;
  void OnRewardedFailed(const std::string& adUnitId, const std::string& error) override;
  void OnRewardedLoaded(const std::string& adUnitId) override;
  void OnRewardedClicked(const std::string& adUnitId) override;
  void OnRewardedExpired(const std::string& adUnitId) override;
  void OnRewardedFailedToPlay(const std::string& adUnitId, const std::string& error) override;
  void OnRewardedReceivedReward(const std::string& adUnitId, const std::string& label, float amount) override;
  void OnRewardedLeavingApplication(const std::string& adUnitId) override;
  void OnConsentDialogLoaded() override;
};
