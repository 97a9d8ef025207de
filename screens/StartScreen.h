#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The start screen over the first stage of a level; the first touch on the stage closes it.
class StartScreen : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
  void Toggle(bool on) { gameObject().SetActive(on); }
  void KillPulse2() {}  // the ball-menu button's pulse
};
