#pragma once
#include "game/gv.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

// The present popup opened with the level after a present was earned.
class ChestPopup : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() {
    gv::gotChest = false;
    gameObject().SetActive(false);
  }
  void OpenPresent() {}  // the "openPresent" ad was watched
  void GiveReward() {}   // the "presentBonus" ad was watched
};
