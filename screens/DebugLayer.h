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
  static void RegisterCommands();  // what the command names its buttons send do
  plk::Text* txt = nullptr;
  static constexpr int32_t kTapsToShow = 10;  // taps on the hidden "debug" button that open the layer
  int32_t counter = 0;  // taps since the last "settings"; not saved

  void Show();
  void SetText(const std::string& summary);
};
