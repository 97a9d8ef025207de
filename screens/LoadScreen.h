#pragma once
#include <functional>
#include <memory>

#include "platform/Component.h"
#include "platform/SceneLoad.h"

// The loader scene's controller: loads the game scene in the background, holds it at the
// loaded mark, and lets it take over a moment later.
class LoadScreen : public plk::Component {
 public:
  std::shared_ptr<plk::SceneLoad> ao;  // the running load of the game scene
  // Begins the game scene's load with activation held back; set by the loader scene.
  std::function<std::shared_ptr<plk::SceneLoad>()> beginLoad;
  std::function<void()> onLoaded;  // the load reached its mark (the cover winds down)

  static constexpr double kHandOverDelay = 0.2;  // seconds from the loaded mark to the hand-over

  void Start() override;
  void Update() override {}
  void LoadScene();
  void LoadComplete() {}
};
