#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
class ParticleEmitter;
class Rigidbody;
}  // namespace plk

// The component on every stage's root object. Funnel, dish and confetti are children of the
// stage and live as long as it does.
class World : public plk::Component {
 public:
  plk::GameObject* LevelFunnel = nullptr;   // hidden on the third stage and on bosses
  plk::GameObject* CompleteDish = nullptr;  // shown instead of the funnel there
  plk::Color levelBarColor{1, 1, 1, 1};
  plk::Color gradientTop{1, 1, 1, 1};
  plk::Color gradientBottom{1, 1, 1, 1};
  plk::ParticleEmitter* confetti = nullptr;  // played at the end of the level
  std::string ballColor = "red";
  plk::Vec3 cameraTarget{0, 1.354f, -5.139f};
  float ballStartZ2 = 0.725f;  // local depth of the drop point
  bool isBoss = false;
  bool isAlwaysReset = false;  // an extra ball rebuilds the stage instead of continuing it
  bool showSkipBtn = false;
  std::vector<plk::Rigidbody*> rigids;  // every body under the stage, found at activation

  std::string resourcePath;  // the path the stage was created from

  void Awake() override;
  // On the third stage and on bosses the dish replaces the funnel.
  void CheckFunnel();
};
