#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The out-of-balls popup: retry, an extra ball, or move on.
class OutOfBalls : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() {
    KillTimer();
    gameObject().SetActive(false);
  }
  // Stops the countdown that would send "nextOutOfBalls".
  void KillTimer() { CancelInvoke("FinishTimer"); }
};
