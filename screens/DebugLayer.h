#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace plk {
class Text;
}

// The hidden panel with the tuning summary, revealed by ten taps on the hidden debug button.
class DebugLayer : public plk::Component {
 public:
  plk::Text* txt = nullptr;
  int32_t counter = 0;  // taps since the last "settings"; not saved

  void Show();
  void SetText(const std::string& summary);
};
