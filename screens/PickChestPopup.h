#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The chest room.
class PickChestPopup : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
  void GiveKeys() {}  // the "moreKeys" ad was watched
  void UpdateCoins() {}
};
