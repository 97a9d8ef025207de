#pragma once
#include "platform/Component.h"
#include "platform/Object.h"

// A teleporter pad. An entrance sends every ball that touches it to its exit's world position
// (the ball moves itself); an exit does nothing.
class Teleporter : public plk::Component {
 public:
  bool isIn = false;
  plk::Handle<Teleporter> outTeleport;
};
