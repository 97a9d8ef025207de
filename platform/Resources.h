#pragma once
#include <functional>
#include <string>
#include <vector>

namespace plk {

class GameObject;

// Run-time objects created by resource path ("Sphere", "World3b", "textSpam"): each path has a
// factory that builds the object under a parent (or as a scene root) and returns it.
class Resources {
 public:
  using Factory = std::function<GameObject*(GameObject* parent)>;
  static void Register(const std::string& path, Factory factory);
  static bool Has(const std::string& path);
  // Null, with one log line, when nothing is registered under the path.
  static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
  static std::vector<std::string> Paths();
  static void Reset();

  // The folder that holds the game's data files (stages, string tables, settings); defaults to
  // the source tree's assets/ and can be overridden with PLINKRA_ASSETS.
  static std::string AssetsFolder();
  static void SetAssetsFolder(const std::string& dir);
  static std::string AssetPath(const std::string& relative);
};

}  // namespace plk
