#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The progress meter and the score display above the stage.
class MeterManager : public plk::Component {
 public:
  plk::GameObject* scoreHolder = nullptr;
  int updates = 0;  // refreshes asked for, for tests
  void ToggleScore(bool on) {
    if (scoreHolder) scoreHolder->SetActive(on);
  }
  void Toggle(bool on) { gameObject().SetActive(on); }
  void UpdateMeter(bool bounceTxt) {
    (void)bounceTxt;
    ++updates;
  }
};
