#pragma once
#include "platform/Component.h"

namespace plk {
class GameObject;
class ParticleEmitter;
class TextMesh;
}  // namespace plk
class Ball;

// The floating "+1" over a ball that scored. Lives 0.9 s; lowers gv.activeTextSpam once as it dies.
class TextSpam : public plk::Component {
 public:
  static constexpr float kHeight = -1.0f;  // world y of the text on a normal stage
  static constexpr float kBossHeight = -2.142f;
  static constexpr double kLife = 0.9;
  static constexpr float kJitterX = 0.22f;  // world units either side of the ball
  static constexpr float kDriftMin = 0.04f;  // extra rise of the label over its life, world units
  static constexpr float kDriftMax = 0.16f;

  plk::TextMesh* textRef = nullptr;
  plk::ParticleEmitter* coinBlast = nullptr;

  void FireMe(Ball* ball);
  void KillMe();
  void OnDestroy() override;

  // The "textSpam" prefab: a bold white "+1" with a thin light outline, as a scene root.
  static plk::GameObject* Create(plk::GameObject* parent);

 private:
  void ReleaseSlot();
  bool counted_ = false;  // FireMe raised the live count; the death lowers it once
};
