#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

// The ad wrapper's event half: the ad-unit identifiers and availability flags. It starts the
// ad-mediation SDK and, once the SDK is initialised, loads the network adapters and reports ready.
class NimboAdEventManager : public plk::Component {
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
};
