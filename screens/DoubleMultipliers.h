#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The double-multiplier offer at the start of a level.
class DoubleMultipliers : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
};
