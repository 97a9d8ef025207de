#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"

// The hidden panel with the tuning summary, revealed by ten taps on the hidden debug button.
class DebugLayer : public plk::Component {
 public:
  int32_t counter = 0;  // taps since the last "settings"; not saved
  void Show() { gameObject().SetActive(true); }
};
