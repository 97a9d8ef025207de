#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The remove-ads bar; one of its four device frames is shown, chosen by the device mode.
class RemoveAdsBar : public plk::Component {
 public:
  plk::GameObject* phone = nullptr;
  plk::GameObject* phoneOld = nullptr;
  plk::GameObject* tablet = nullptr;
  plk::GameObject* androidPhoneNew = nullptr;
  void HideFrames() {
    for (plk::GameObject* f : {phone, phoneOld, tablet, androidPhoneNew})
      if (f) f->SetActive(false);
  }
};
