#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// A ball in play.
class Ball : public plk::Component {
 public:
  bool scored = false;
  bool lost = false;  // fell out, or held in a lock zone

  // Re-activate after a lock zone opens.
  void SplodeMe() { gameObject().SetActive(true); }
};
