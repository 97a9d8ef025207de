#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The skip-level offer button during play.
class SkipLevelBtn : public plk::Component {
 public:
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
};
