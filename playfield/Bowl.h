#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace plk {
class GameObject;
class Scene;
class TextMesh;
namespace gfx {
struct MeshData;
}
}  // namespace plk
class Ball;

// The collection bowl: rises between stages ("fill") or at the level's end ("complete"), rains
// balls into itself and shows the level's gold value. The value is display only.
class Bowl : public plk::Component {
 public:
  static constexpr int kShowerBalls = 30;
  static constexpr int kBossShowerFactor = 5;
  static constexpr double kSpacing = 0.05;  // seconds between two spawned balls
  static constexpr double kBossSpacing = 0.025;
  static constexpr float kBossSpawnHalfWidth = 0.174f;
  static constexpr float kSpawnHeight = 0.43f;  // local to the bowl
  static constexpr float kBallScale = 0.05f;
  static constexpr float kShowerVolume = 0.35f;  // each spawned ball's tick
  static constexpr float kValueBump = 1.3f;      // the value's scale at the top of its bump
  static constexpr double kValueBumpSeconds = 0.3;
  static constexpr double kFinishBowlDelay = 4.3;  // "fill": the controller moves on

  plk::TextMesh* coinTxt = nullptr;      // the value as a gold amount
  std::vector<plk::Handle<Ball>> balls;  // every ball spawned since the last clean-up
  int32_t bowlValue = 0;
  plk::GameObject* bowl = nullptr;       // the bowl model (PulseBowl bumps it)
  plk::GameObject* bowlPrice = nullptr;  // the price badge, hidden until ShowPrice
  std::string savedMode;

  // What the bowl asks of the ball and the controller; wired by their owners at start-up, each
  // skipped while unset.
  struct Links {
    std::function<void(Ball&)> prepareBall;  // Ball.SetType(BallTypes.GetActiveBall())
    std::function<void()> finishBowl;        // Core.FinishBowl
  };
  static inline Links links;

  void Open(const std::string& mode);
  void Close();
  void SendDelay();
  void SendBalls(int amt);
  void spawnBall();
  void TweenValue();
  void ShowPrice();
  void PulseBowl();
  void ToggleKinematic(bool on);
  void CleanBalls();

  // The bowl object with its model, value text and price badge, inactive, as a scene root.
  static Bowl* Build(plk::Scene& scene);
  // The bowl's drawn model in its model's space: wide enough for the boss shower.
  static std::shared_ptr<const plk::gfx::MeshData> ModelMesh();

 private:
  bool OnBoss() const;
  void ShowValue(int32_t value);
};
