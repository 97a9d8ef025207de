#pragma once
#include <string>

#include "platform/Component.h"

// The testers' frame-time read-out across the top of the screen.
class FPSDisplay : public plk::Component {
 public:
  float deltaTime = 0;  // smoothed unscaled frame time, seconds

  void Update() override;
  // "12.3 ms (81 fps)" for a smoothed frame time in seconds.
  static std::string Format(float deltaTime);

 private:
  double lastUnscaled_ = -1;
};
