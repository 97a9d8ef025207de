#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The wait layer shown while a purchase or a restore is under way.
class Processing : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
};
