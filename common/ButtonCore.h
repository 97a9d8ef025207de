#pragma once
#include <string>

#include "platform/Component.h"

// A button's command name: a click on the button on the same object sends it to the controller.
class ButtonCore : public plk::Component {
 public:
  std::string buttonID;
  bool fireOnUp = true;  // kept with the button's data; the click decides
  bool fireOnDown = false;
  void Awake() override;  // binds the button on this object
};
