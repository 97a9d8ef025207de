#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plk {

class Scene;

// A scene built in the background: its steps run one a frame, and it reports progress like an
// asynchronous scene load. Loaded, it stops at 0.9 and waits until activation is allowed; the
// activation then runs on the next frame, and the load is done at 1.
class SceneLoad {
 public:
  struct Step {
    std::string name;
    std::function<bool()> run;  // true when the step is finished; false runs it again next frame
  };

  bool allowSceneActivation = false;

  // Starts a load that steps with `scene` (a hidden driver object); `activate` replaces the
  // running scene by the loaded one.
  static std::shared_ptr<SceneLoad> Begin(Scene& scene, std::vector<Step> steps, std::function<void()> activate);

  // 0 to 0.9 while loading (exactly 0.9 once loaded and held), 1 when done.
  float progress() const;
  bool isDone() const { return done_; }
  const std::string& currentStep() const;
  size_t stepsDone() const { return next_; }
  size_t stepCount() const { return steps_.size(); }

  // One frame of the load; the driver calls it.
  void Advance();

  static constexpr float kLoadedMark = 0.9f;

 private:
  std::vector<Step> steps_;
  std::function<void()> activate_;
  size_t next_ = 0;
  bool done_ = false;
};

}  // namespace plk
