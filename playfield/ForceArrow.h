#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace plk {
class GameObject;
}

// The chase of a wind zone's arrows: one lit at a time, stepping every 0.3 s for the zone's life.
class ForceArrow : public plk::Component {
 public:
  static constexpr double kStepSeconds = 0.3;
  static constexpr float kDimAlpha = 0.3f;

  std::vector<plk::GameObject*> arrows;  // children of the zone, in chase order
  int32_t arrowLoc = 0;                  // the arrow lit now

  void Awake() override { AnimateArrow(); }
  void AnimateArrow();
};
