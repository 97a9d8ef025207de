#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// One of the key display's three places: an empty outline or a filled key.
class KeySlot : public plk::Component {
 public:
  plk::GameObject* keyDark = nullptr;
  plk::GameObject* keyLight = nullptr;

  void Toggle(bool on) {
    if (keyDark) keyDark->SetActive(!on);
    if (keyLight) keyLight->SetActive(on);
  }
};
