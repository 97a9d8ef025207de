#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace NBSDK {

// The build settings of the configuration and attribution services, read from the settings
// asset (assets/settings/NBSDKSettings.json: a JSON object with these four strings).
class Settings {
 public:
  std::string hostAddress;     // "name" or "name:port" of the configuration service; empty: none
  std::string androidAppID;    // sent as "ai"
  std::string iOSAppID;        // not sent by this build
  std::string attributionKey;  // a credential: never logged

  const std::string& GetAndroidID() const { return androidAppID; }
  const std::string& GetIOSID() const { return iOSAppID; }
  const std::string& GetAttributionKey() const { return attributionKey; }
  // A host name or address with an optional port, nothing that could change the URL around it.
  bool HasValidHost() const;

  // The asset `resourcePath` ("NBSDKSettings"), or the override file when one is set. Nothing
  // when it is missing; an unreadable one logs an error and counts as missing.
  static std::optional<Settings> Load(const std::string& resourcePath);

  // Test and tooling overrides: "--nbsdk-settings PATH" (or "=PATH") before the environment
  // variable PLINKRA_NBSDK_SETTINGS; likewise "--ca-bundle" / PLINKRA_CA_BUNDLE for the
  // authorities that HTTPS trusts.
  struct Overrides {
    std::string settingsFile;
    std::string caBundle;
  };
  using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
  static Overrides ReadOverrides(const std::vector<std::string>& args, const EnvLookup& env = ProcessEnv);
  static void UseOverrides(const Overrides& overrides);  // settings file for Load, bundle for Http
  static std::optional<std::string> ProcessEnv(const char* name);

  // Folder of the game's data assets; by default the source tree's assets/.
  static void SetAssetRoot(const std::string& folder);
  static void Reset();  // no overrides, the default root; for tests
};

}  // namespace NBSDK
