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
  static constexpr float kJitterX = 0.2f;  // world units either side of the ball
  static constexpr float kDriftMin = 0.12f;  // extra rise of the label over its life, world units
  static constexpr float kDriftMax = 0.3f; 
  // The label starts this far up the screen (world z) from its ball, and up to kSpreadZ further:
  // the goal sits at the foot of the screen under the remove-ads bar, the texts rise clear of it
  // as a loose cloud instead of one row. A boss's texts float lower, further from the camera,
  // and need kBossLift times as much to clear the bar by as many pixels.
  static constexpr float kLiftZ = 0.13f;
  static constexpr float kSpreadZ = 0.12f;
  static constexpr float kBossLift = 1.5f;
  static constexpr float kSize = 0.078f;     // line height, world units: a flood reads as a fountain
  static constexpr float kEndScale = 0.55f;  // of its full size when it dies, shrinking as it rises

  plk::TextMesh* textRef = nullptr;
  plk::ParticleEmitter* coinBlast = nullptr;

  void FireMe(Ball* ball);
  void KillMe();
  void OnDestroy() override;

  // The "textSpam" prefab: a small bold white "+1" with a violet outline, as a scene root.
  static plk::GameObject* Create(plk::GameObject* parent);

 private:
  void ReleaseSlot();
  bool counted_ = false;  // FireMe raised the live count; the death lowers it once
};
