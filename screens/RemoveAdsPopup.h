#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The remove-ads offer popup.
class RemoveAdsPopup : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
};
