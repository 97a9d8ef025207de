#pragma once
#include <string>

// The game's build settings, read once from the settings asset "GameSettings"
// (assets/settings/GameSettings.json). Keys are credentials: never logged or shown.
class GameSettings {
 public:
  std::string privacyPolicyUrl;
  std::string analyticsGameKey;
  std::string analyticsSecretKey;
  // Ad units issued by the ad-mediation service; the backup units are 32 hexadecimal digits.
  std::string interstitialIdAndroid, interstitialIdIos;
  std::string bannerIdAndroid, bannerIdIos;
  std::string rewardedIdAndroid, rewardedIdIos;
  std::string androidBackupReward, iosBackupReward;
  std::string adAppKeyAndroid, adAppKeyIos;  // the ad service's 8-digit application keys
  std::string adNetworkKey;  // the second ad network's 16-character key
  // The asset as loaded at first use; a missing or unreadable asset logs one error and leaves
  // every setting empty (no privacy page, no ad units).
  static const GameSettings& Get();
  static void Reload();  // reads the asset again; for tests
};
