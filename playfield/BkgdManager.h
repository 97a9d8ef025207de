#pragma once
#include "platform/Component.h"

namespace plk {
class GameObject;
class ParticleEmitter;
class UICornersGradient;
}  // namespace plk

// The gradient background behind the stages: three panels stacked along the scroll's local y,
// scrolled from the stage in play through a seam panel to the next stage's colours.
class BkgdManager : public plk::Component {
 public:
  static constexpr float kScrollDistance = 14.04f;  // local y of the scroll at the end of a change

  plk::UICornersGradient* bkgd0 = nullptr;
  plk::UICornersGradient* bkgd1 = nullptr;
  plk::UICornersGradient* bkgd2 = nullptr;
  plk::GameObject* bkgdScroll = nullptr;
  plk::ParticleEmitter* particles = nullptr;

  void ScrollBkgd();
  void ResetMe();
  void FlipActives();

  // Fills `holder` (a full-screen object drawn behind the stages) with the scroll and its panels.
  static BkgdManager* Build(plk::GameObject& holder);
};
