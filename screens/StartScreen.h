#pragma once
#include "platform/Component.h"

namespace plk {
class GameObject;
class Text;
}  // namespace plk

// The tap-to-play state over the first stage of a level: a swinging pointer and the ball-menu
// button; the first touch on the stage closes it.
class StartScreen : public plk::Component {
 public:
  static constexpr int64_t kPulseGold = 1000;  // fixed, not the tuned skin price

  plk::Text* scoreTxt = nullptr;
  plk::GameObject* pointer = nullptr;
  plk::GameObject* hint = nullptr;  // the caption and the pointer: shown only with no popup above


  void Open();
  void Close();
  void Toggle(bool on);
  void Pulse();
  void KillPulse();
  void Pulse2();
  void KillPulse2();

  void LateUpdate() override;
  // No popup (a dimmed backdrop or the consent popup) shows over the start screen.
  static bool IsTopScreen();

  static StartScreen* Build(plk::GameObject* canvas);
};
