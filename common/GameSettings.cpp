/*
 * Loads the build settings from a JSON asset on first use and hands out one shared copy. A file
 * that is missing, fails to parse or is not an object gives settings with every text empty, and a
 * single absent or non-string member leaves just its own field empty.
 */
#include "common/GameSettings.h"

#include <optional>

#include "platform/FileIO.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
GameSettings Read() {
  GameSettings s;
  std::string path = plk::Resources::AssetPath("settings/GameSettings.json");
  std::optional<std::string> text = plk::FileIO::ReadText(path);
  std::string error = "missing";
  // Without a file nothing is parsed, so error keeps "missing" for the log line below.
  std::optional<plk::Json> json = text ? plk::Json::Parse(*text, &error) : std::nullopt;
  if (!json || !json->isObject()) {
    plk::Log::Error("Settings asset " + path + " could not be read: " + (json ? "not a JSON object" : error));
    return s;
  }
  auto member = [&](const char* name) {
    const plk::Json* v = json->Find(name);
    return v && v->isString() ? v->asString() : std::string();
  };
  s.privacyPolicyUrl = member("privacyPolicyUrl");
  s.analyticsGameKey = member("analyticsGameKey");
  s.analyticsSecretKey = member("analyticsSecretKey");
  s.interstitialIdAndroid = member("interstitialIdAndroid");
  s.interstitialIdIos = member("interstitialIdIos");
  s.bannerIdAndroid = member("bannerIdAndroid");
  s.bannerIdIos = member("bannerIdIos");
  s.rewardedIdAndroid = member("rewardedIdAndroid");
  s.rewardedIdIos = member("rewardedIdIos");
  s.androidBackupReward = member("androidBackupReward");
  s.iosBackupReward = member("iosBackupReward");
  s.adAppKeyAndroid = member("adAppKeyAndroid");
  s.adAppKeyIos = member("adAppKeyIos");
  s.adNetworkKey = member("adNetworkKey");
  return s;
}

GameSettings& Current() {
  static GameSettings settings = Read();
  return settings;
}
}  // namespace

const GameSettings& GameSettings::Get() {
  return Current();
}
void GameSettings::Reload() {
  // Assigns over the same object, so references from Get stay valid and see the new values; a
  // failed read empties them all.
  Current() = Read();
}
