#pragma once
#include "platform/Component.h"

namespace plk {
class GameObject;
}
class BallImage;

// The start screen's button that opens the ball collection, showing a random skin; hidden from a
// first-time player.
class BallsMenuBtn : public plk::Component {
 public:
  BallImage* sphere = nullptr;
  plk::GameObject* buttonBase = nullptr;  // the part the start screen pulses

  void Toggle(bool on);
  void SetRandomItem();

  static BallsMenuBtn* Build(plk::GameObject* canvas);
};
