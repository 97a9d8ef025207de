#pragma once
#include "platform/Component.h"

// The invisible full-screen surface that turns the stage under a sideways drag.
class TouchLayer : public plk::Component {
 public:
  bool isDown = false;
  float startDown = 0;        // pointer x, pixels, at the press
  float startedRotation = 0;  // stage z angle, degrees, at the press
};
