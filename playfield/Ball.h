#pragma once
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace plk {
class GameObject;
class Rigidbody;
namespace gfx {
class Material;
}
}  // namespace plk
struct BallType;
class Doubler;

// A ball: in play on a stage, in the bowl, or spinning on a screen (display mode). Reports its
// score and its loss to the controller and queues its copies at gates.
class Ball : public plk::Component {
 public:
  static constexpr float kLostBelowY = -20;  // local height under the stage that counts as out

  // The model of the skin shown, a child built at the first SetType and dressed again on each
  // change; null before that.
  plk::GameObject* model = nullptr;
  std::vector<plk::Handle<Doubler>> hitTriggers;  // gates already passed; they never act again
  float savedScale = 0.05f;
  bool scored = false;
  bool lost = false;  // fell out, or held in a lock zone
  int amt = 1;
  plk::Rigidbody* rigid = nullptr;
  const BallType* savedType = nullptr;
  bool black = false;  // every skin drawn in the "blackness" material
  bool viewMode = false;
  plk::Vec3 forceAdding{};

  void SetType(const BallType* type);
  void SetTypeViewed(const BallType* type);
  void SetupViewer();
  void AddCollider(Doubler* gate);
  bool HasPassed(const Doubler* gate) const;
  void KillMe();
  void SplodeMe();
  void ToggleBlack(bool on);
  // The skin shown now (the active child), or -1.
  int ShownSkin() const;

  void Update() override;
  void OnTriggerEnter(plk::GameObject& other) override;
  void OnTriggerStay(plk::GameObject& other) override;
  void OnTriggerExit(plk::GameObject& other) override;

 private:
  void ShowSkin(int id);
  int shownSkin_ = -1;
  void PassGate(Doubler& gate);
};
