#pragma once
#include "platform/Component.h"

// One skin tile of the ball collection screen.
class BallEntry : public plk::Component {
 public:
  void SelectMe() {}
};
