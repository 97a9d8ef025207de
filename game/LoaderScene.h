#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/SceneLoad.h"

namespace plk {
class Scene;
}
class LoadScreen;

// The first scene: the splash with the splitting-balls cover and a progress bar, whose load
// builds the game scene in steps (sounds, fonts, every stage file, then the scene itself) and
// hands over to it. Shown during the launch's configuration wait too: the load's first step
// waits until `launchDone` answers true.
class LoaderScene {
 public:
  static LoadScreen* Build(plk::Scene& scene, std::function<bool()> launchDone);
  // The game scene's load; its last step leaves in `wake` what the hand-over runs to show the
  // scene and wake its controller.
  static std::vector<plk::SceneLoad::Step> GameSteps(plk::Scene& scene, std::function<bool()> launchDone,
                                                     std::shared_ptr<std::function<void()>> wake);

  static constexpr int kStagesPerFrame = 8;
};
