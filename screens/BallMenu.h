#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The ball collection screen.
class BallMenu : public plk::Component {
 public:
  void UpdateCoins() {}
};
