/*
 * Finds the settings JSON, copies its string members into a Settings value, and checks whether a
 * host string is fit to stand in a URL. One process-wide State holds the asset folder and an
 * optional override file, and Load consults it on every call. ReadOverrides only gathers values;
 * UseOverrides or SetAssetRoot must therefore run before the Load they are meant to affect. Load
 * does not judge the host it reads, which is left to HasValidHost.
 */
#include "remoteconfig/Settings.h"

#include <cstdlib>

#include "platform/FileIO.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace NBSDK {
namespace {

struct State {
  std::string assetRoot = std::string(PLINKRA_SOURCE_DIR) + "/assets";
  std::string overrideFile;
};

State& S() {
  static State state;
  return state;
}

// A member that is absent or not a string gives an empty string, so a numeric hostAddress loads as
// no host.
std::string Member(const plk::Json& object, const char* name) {
  const plk::Json* v = object.Find(name);
  return v && v->isString() ? v->asString() : std::string();
}

// The value of "--name VALUE" or "--name=VALUE"; the last one given wins.
std::optional<std::string> Option(const std::vector<std::string>& args, const std::string& name) {
  std::optional<std::string> found;
  for (size_t i = 0; i < args.size(); ++i) {
    // A bare name in last place has no value and is ignored. Taking the value with ++i also steps
    // over it, so a value that looks like an option is not read as one.
    if (args[i] == name && i + 1 < args.size())
      found = args[++i];
    else if (args[i].rfind(name + "=", 0) == 0)
      found = args[i].substr(name.size() + 1);
  }
  return found;
}

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

bool Settings::HasValidHost() const {
  const std::string& h = hostAddress;
  size_t colon = h.find(':');
  std::string name = h.substr(0, colon);
  if (name.empty() || name.size() > 253) return false;
  for (char c : name)
    if (!IsHostChar(c)) return false;
  if (colon == std::string::npos) return true;
  std::string port = h.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  // At most five digits reach stoi, so it cannot overflow: 99999 parses and is then refused by the
  // range, as is 0.
  return std::stoi(port) > 0 && std::stoi(port) <= 65535;
}

std::optional<Settings> Settings::Load(const std::string& resourcePath) {
  std::string path =
      S().overrideFile.empty()
          ? plk::FileIO::Join(plk::FileIO::Join(S().assetRoot, "settings"), resourcePath + ".json")
          : S().overrideFile;
  std::optional<std::string> text = plk::FileIO::ReadText(path);
  if (!text) {
    // A missing asset stops the launch quietly; a missing override file is a tester's mistake.
    if (!S().overrideFile.empty()) plk::Log::Error("Settings file " + path + " could not be read.");
    return std::nullopt;
  }
  std::string error;
  std::optional<plk::Json> json = plk::Json::Parse(*text, &error);
  if (!json || !json->isObject()) {
    plk::Log::Error("Settings asset " + path + " could not be read: " + (json ? "not a JSON object" : error));
    return std::nullopt;
  }
  Settings s;
  s.hostAddress = Member(*json, "hostAddress");
  s.androidAppID = Member(*json, "androidAppID");
  s.iOSAppID = Member(*json, "iOSAppID");
  s.attributionKey = Member(*json, "attributionKey");
  return s;
}

Settings::Overrides Settings::ReadOverrides(const std::vector<std::string>& args, const EnvLookup& env) {
  Overrides o;
  auto pick = [&](const char* option, const char* variable) {
    // "--ca-bundle=" counts as given with an empty value, so it still hides the environment
    // variable.
    if (auto v = Option(args, option)) return *v;
    if (auto v = env(variable)) return *v;
    return std::string();
  };
  o.settingsFile = pick("--nbsdk-settings", "PLINKRA_NBSDK_SETTINGS");
  o.caBundle = pick("--ca-bundle", "PLINKRA_CA_BUNDLE");
  return o;
}

void Settings::UseOverrides(const Overrides& overrides) {
  S().overrideFile = overrides.settingsFile;
  // Starts from the current options so that only the bundle changes.
  plk::Http::Options http = plk::Http::GetOptions();
  http.caBundle = overrides.caBundle;
  plk::Http::SetOptions(http);
}

std::optional<std::string> Settings::ProcessEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

void Settings::SetAssetRoot(const std::string& folder) {
  S().assetRoot = folder;
}

void Settings::Reset() {
  S() = State();
}

}  // namespace NBSDK
