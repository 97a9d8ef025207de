#pragma once
#include "platform/Component.h"

namespace plk {
class GameObject;
}

// The skip-level offer during play: pops in while a rewarded ad is loaded.
class SkipLevelBtn : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  plk::GameObject* skipContent = nullptr;  // what pops in

  // Nothing when already shown or no rewarded ad is loaded.
  void Show();
  void Hide();  // also drops a pending Show

  static SkipLevelBtn* Build(plk::GameObject* canvas);
};
