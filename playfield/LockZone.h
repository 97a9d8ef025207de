#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace plk {
class GameObject;
class TextMesh;
}  // namespace plk
class Ball;

// A trigger volume that swallows balls until it has lockAmt of them, then explodes and throws
// them back into play from its own pad, spread over it. Until then the swallowed balls count as lost.
class LockZone final : public plk::Component {
 public:
  static constexpr size_t kMaxReleased = 100;    // balls beyond these stay lost and hidden
  static constexpr float kReleaseSpread = 0.3f;  // seconds: released balls blast at random within
  static constexpr double kLossCheckDelay = 1.0;
  static constexpr float kBlastMoment = 0.7f;
  static constexpr double kFillSeconds = 0.18;  // the fill's growth to each new count    // of a big moment's shake and flash

  int32_t lockAmt = 2;
  int32_t lockCurrentLeft = 0;
  plk::GameObject* lockHolder = nullptr;  // the lock graphic that bounces
  plk::TextMesh* lockTxt = nullptr;       // shows lockCurrentLeft
  plk::GameObject* lockFill = nullptr;    // grows along the zone with the balls fed, from none to full
  std::vector<plk::Handle<Ball>> spawningBalls;
  int32_t spawnDelay = 0;  // not used
  bool hasExploded = false;

  void Awake() override;
  void FeedBall(Ball& ball);
  void Pulse();
  void ExplodeMe();

 private:
  void ShowCount(int32_t n);
  void Blast();  // a ring of gold sparks where the zone was, outliving it
  // A random spot on the zone's pad where `ball` rests, in the ball's parent's space (the stage
  // turns between the blast and the release).
  plk::Vec3 ReleasePoint(const Ball& ball) const;
};
