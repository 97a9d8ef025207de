#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

// A wind zone: the push a ball inside it takes, in world axes.
class ForceMover : public plk::Component {
 public:
  int forceAmount = 0;
  int forceAmount2 = 0;
  std::string forceDirection;
  plk::Vec3 GetForce() const {
    float a = static_cast<float>(forceAmount), b = static_cast<float>(forceAmount2);
    if (forceDirection == "vertical") return {0, 0, a};
    if (forceDirection == "horizontal") return {a, 0, 0};
    if (forceDirection == "both") return {a, 0, b};
    return {};
  }
};
