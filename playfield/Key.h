#pragma once
#include "platform/Component.h"

// A key pickup on a stage; a ball touching it collects it once.
class Key : public plk::Component {
 public:
  bool isCollected = false;
  int rotateSpd = 1;
  void TriggerCollected();
};
