/*
 * Runs a list of steps, one a frame, through a driver object placed in the scene, then holds until
 * activation is allowed. The driver and the caller share ownership of the load, so progress can
 * still be read after the driver has let go of it.
 */
#include "platform/SceneLoad.h"

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace plk {

namespace {
// Steps its load once a frame, and removes itself when the load is done.
class SceneLoadDriver : public Component {
 public:
  std::shared_ptr<SceneLoad> load;
  void Update() override {
    if (!load) return;
    load->Advance();
    if (load->isDone()) {
      load.reset();
      Scene::Destroy(&gameObject());
    }
  }
};
}  // namespace

std::shared_ptr<SceneLoad> SceneLoad::Begin(Scene& scene, std::vector<Step> steps, std::function<void()> activate) {
  auto load = std::make_shared<SceneLoad>();
  load->steps_ = std::move(steps);
  load->activate_ = std::move(activate);
  scene.CreateObject("SceneLoad")->AddComponent<SceneLoadDriver>()->load = load;
  return load;
}

float SceneLoad::progress() const {
  if (done_) return 1;
  // Also covers an empty step list, which would otherwise divide by zero below; one of four steps
  // done gives 0.225.
  if (next_ >= steps_.size()) return kLoadedMark;
  return kLoadedMark * static_cast<float>(next_) / static_cast<float>(steps_.size());
}

const std::string& SceneLoad::currentStep() const {
  static const std::string kNone;
  return next_ < steps_.size() ? steps_[next_].name : kNone;
}

void SceneLoad::Advance() {
  if (done_) return;
  if (next_ < steps_.size()) {
    if (!steps_[next_].run || steps_[next_].run()) ++next_;
    return;
  }
  if (!allowSceneActivation) return;
  // Set before the callback, so a nested Advance does nothing.
  done_ = true;
  if (activate_) activate_();
}

}  // namespace plk
