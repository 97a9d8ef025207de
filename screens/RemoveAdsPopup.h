#pragma once
#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
class Text;
}  // namespace plk

// The discounted remove-ads offer at set levels: the old price struck through, the new one.
class RemoveAdsPopup : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  static constexpr double kNoThanksAfter = 2;

  plk::GameObject* buyBtn = nullptr;
  plk::GameObject* noThanksBtn = nullptr;
  plk::Text* oldPriceTxt = nullptr;
  plk::Text* titleTxt = nullptr;
  plk::Text* newPriceTxt = nullptr;

  void Open();
  // Does nothing unless shown; clears the pending offer.
  void Close();
  void ShowNoThanks();
  void Pulse();
  void KillPulse();

  static RemoveAdsPopup* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
};
