#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The remove-ads bar; one of its device frames is shown, chosen by the device mode at start-up.
class RemoveAdsBar : public plk::Component {
 public:
  plk::GameObject* phone = nullptr;  // never shown
  plk::GameObject* phoneOld = nullptr;
  plk::GameObject* tablet = nullptr;
  plk::GameObject* androidPhoneNew = nullptr;
  void HideFrames() {
    for (plk::GameObject* f : {phone, phoneOld, tablet, androidPhoneNew})
      if (f) f->SetActive(false);
  }

  // The remove-ads strip on screen: the shown frame's, null while the bar or every frame is hidden.
  plk::GameObject* ShownStrip() const {
    if (!gameObject().activeInHierarchy()) return nullptr;
    for (plk::GameObject* f : {phone, phoneOld, tablet, androidPhoneNew})
      if (f && f->activeSelf()) return f->FindChild("Strip");
    return nullptr;
  }

  // The bar and its four frames under `canvas`, all hidden.
  static RemoveAdsBar* Build(plk::GameObject* canvas);
};
