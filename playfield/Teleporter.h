#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

// A teleporter pad. An entrance sends every ball that touches it to its exit (the ball moves
// itself); an exit does nothing.
class Teleporter final : public plk::Component {
 public:
  bool isIn = false;
  plk::Handle<Teleporter> outTeleport;

  // Where a ball of `radius` (world units) arrives at this exit: at the exit's position, resting
  // on its pad rather than half inside the board the pad lies on.
  plk::Vec3 ArrivalPoint(float radius) const;
};
