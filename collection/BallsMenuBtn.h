#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The start screen's button that opens the ball collection; hidden from a first-time player.
class BallsMenuBtn : public plk::Component {
 public:
  void Toggle(bool on) { gameObject().SetActive(on); }
  void SetRandomItem() {}  // the preview skin comes with the collection screen
};
