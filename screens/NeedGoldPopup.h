#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The not-enough-gold popup of the ball collection screen.
class NeedGoldPopup : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
};
