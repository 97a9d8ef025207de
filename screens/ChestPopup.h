#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
}
class CoinText;
class UiBurst;

// The present popup: a gift box drops in over the new level; an ad bursts it and pays its gold,
// a second ad drops two more and triples the gold.
class ChestPopup : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  static constexpr float kDropFrom = 1758, kDropTo = 170, kDropToSide = 338;

  CoinText* coinTxt = nullptr;
  UiBurst* coinBlast = nullptr;
  plk::GameObject* presentImage = nullptr;
  plk::GameObject* presentImage2 = nullptr;
  plk::GameObject* presentImage3 = nullptr;
  plk::GameObject* starBurst = nullptr;
  plk::GameObject* subtitle = nullptr;  // "What's inside?", while the present is still shut
  plk::GameObject* tripleBtn = nullptr;
  plk::GameObject* presentBtn = nullptr;
  plk::GameObject* noThanksBtn = nullptr;
  plk::GameObject* videoIcon = nullptr;
  int32_t savedRewardAmt = 0;

  void Open();
  void OpenPresent();
  void GiveReward();
  void Close();

  void DropPresent(bool explode);
  void DropPresent1();
  void DropPresent2();
  void ExplodePresent();
  void ShowNoThanks();
  void Pulse();
  void PulseOpen();
  void KillPulse();

  static ChestPopup* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
};
