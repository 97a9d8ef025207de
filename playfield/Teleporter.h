#pragma once
#include "platform/Component.h"

// A teleporter pad: an entrance sends balls to its exit.
class Teleporter : public plk::Component {
 public:
  bool isIn = false;
  Teleporter* outTeleport = nullptr;  // a piece of the same stage
};
