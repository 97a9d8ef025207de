#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The progress meter and the score display above the stage.
class MeterManager : public plk::Component {
 public:
  plk::GameObject* scoreHolder = nullptr;
  void ToggleScore(bool on) {
    if (scoreHolder) scoreHolder->SetActive(on);
  }
};
