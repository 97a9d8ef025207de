#pragma once
#include <cstdint>

#include "platform/Component.h"

// One button of the debug level picker: the stage or boss it loads.
class DebugDot : public plk::Component {
 public:
  int32_t savedID = 0;
  bool savedBoss = false;
};
