#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

// A wind zone: balls inside it take its push as a continuous force, in world axes.
class ForceMover final : public plk::Component {
 public:
  int32_t forceAmount = 0;
  int32_t forceAmount2 = 0;
  std::string forceDirection;  // "vertical", "horizontal" or "both"; anything else pushes nothing

  plk::Vec3 GetForce() const;
};
