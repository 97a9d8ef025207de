#pragma once
#include "platform/Component.h"

// One chest of the chest room; its button is a child of the chest's object.
class Chest : public plk::Component {
 public:
  bool isOpened = false;
  void OpenChest() {}
};
