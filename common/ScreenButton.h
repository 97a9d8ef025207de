#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"

// A button bound directly to one operation of its screen (the consent popup's own buttons),
// named so that scenario scripts can press it like a command button.
class ScreenButton : public plk::Component {
 public:
  std::string name;
  std::function<void()> action;
  void Awake() override;
};
