#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The award shown over the end of some levels.
class NiceJobAward : public plk::Component {
 public:
  void Show() { gameObject().SetActive(true); }
};
