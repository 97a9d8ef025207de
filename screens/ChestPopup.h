#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The present popup opened with the level after a present was earned.
class ChestPopup : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
};
