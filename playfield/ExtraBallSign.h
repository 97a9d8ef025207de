#pragma once
#include "platform/Component.h"

namespace plk {
class GameObject;
class ParticleEmitter;
}  // namespace plk

// The sign that pops up over a ball sent as an extra ball; the next touch removes it.
class ExtraBallSign : public plk::Component {
 public:
  static constexpr float kShownScale = 0.1f;

  plk::ParticleEmitter* blaster = nullptr;  // played as the sign pops up

  void Show();
  void Kill();

  // The "extraBallSign" prefab: a bright plate reading "EXTRA BALL" with an arrow to the ball.
  static plk::GameObject* Create(plk::GameObject* parent);
};
