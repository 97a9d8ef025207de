#pragma once
#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
}
class UiBurst;

// The offer before a level: watch an ad and every gate of the level doubles its effect.
class DoubleMultipliers : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  static constexpr double kNoThanksAfter = 2;

  plk::GameObject* doubleItBtn = nullptr;
  plk::GameObject* noThanksBtn = nullptr;
  UiBurst* blaster = nullptr;
  UiBurst* blaster2 = nullptr;

  void Open();
  void Close();
  void ShowNoThanks();
  void Pulse();
  void KillPulse();

  static DoubleMultipliers* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
};
