#pragma once
#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
}
class CoinText;

// Over the ball collection when the gold is short: an ad for gold, or close.
class NeedGoldPopup : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do

  plk::GameObject* getGoldBtn = nullptr;
  CoinText* getGoldAmtTxt = nullptr;
  plk::GameObject* closeBtn = nullptr;

  void Open();
  void Close();  // only hides: the pulse goes on until the next Open
  void Pulse();
  void KillPulse();

  static NeedGoldPopup* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
};
