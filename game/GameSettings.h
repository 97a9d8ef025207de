#pragma once
#include <string>

// The game's build settings, read once from the settings asset "GameSettings"
// (assets/settings/GameSettings.json). Keys are credentials: never logged or shown.
class GameSettings {
 public:
  std::string privacyPolicyUrl;
  std::string attributionKey;
  std::string analyticsGameKey;
  std::string analyticsSecretKey;
  std::string interstitialIdAndroid;
  std::string bannerIdAndroid;
  std::string rewardedIdAndroid;
  std::string androidBackupReward;
  std::string adNetworkKey;  // the second ad network's 16-character key
  // The asset as loaded at first use; a missing or unreadable asset logs one error and leaves
  // every setting empty (no privacy page, no attribution).
  static const GameSettings& Get();
  static void Reload();  // reads the asset again; for tests
};
