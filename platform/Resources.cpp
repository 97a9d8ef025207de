/*
 * Maps resource paths to factories and finds the folder of data files. Instantiate looks up the
 * factory and hands it the parent, while AssetPath joins a relative path to whatever AssetsFolder
 * picks at that moment.
 */
#include "platform/Resources.h"

#include <cstdlib>
#include <map>

#include "platform/FileIO.h"
#include "platform/Log.h"

namespace plk {

namespace {
struct Registry {
  std::map<std::string, Resources::Factory> factories;
  std::string assets;
};
Registry& R() {
  static Registry r;
  return r;
}
}  // namespace

// Registering a path again replaces its earlier factory.
void Resources::Register(const std::string& path, Factory factory) { R().factories[path] = std::move(factory); }
bool Resources::Has(const std::string& path) { return R().factories.count(path) > 0; }

GameObject* Resources::Instantiate(const std::string& path, GameObject* parent) {
  auto it = R().factories.find(path);
  if (it == R().factories.end()) {
    Log::Warning("No resource at path: " + path);
    return nullptr;
  }
  return it->second(parent);
}

std::vector<std::string> Resources::Paths() {
  std::vector<std::string> out;
  for (auto& [k, v] : R().factories) out.push_back(k);
  return out;
}

// Clears the factories only; a folder set through SetAssetsFolder stays.
void Resources::Reset() { R().factories.clear(); }

std::string Resources::AssetsFolder() {
  if (!R().assets.empty()) return R().assets;
  // A folder set in code wins over the variable, and a variable that is set but empty counts as
  // unset.
  if (const char* env = std::getenv("PLINKRA_ASSETS"); env && *env) return env;
  return FileIO::Join(PLINKRA_SOURCE_DIR, "assets");
}

void Resources::SetAssetsFolder(const std::string& dir) { R().assets = dir; }
std::string Resources::AssetPath(const std::string& relative) { return FileIO::Join(AssetsFolder(), relative); }

}  // namespace plk
