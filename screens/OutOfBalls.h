#pragma once
#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
class Image;
}  // namespace plk

// The out-of-balls popup: with a rewarded ad loaded, an extra ball against a 10 s countdown that
// moves on as a decline would; without one, only the retry button.
class OutOfBalls : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  static constexpr double kCountdown = 10;       // seconds to accept the extra ball
  static constexpr double kNoThanksAfter = 2.5;
  static constexpr float kPulseScale = 1.08f;

  plk::GameObject* arrow = nullptr;  // the button being pulsed
  plk::GameObject* moreBallsBtn = nullptr;
  plk::GameObject* noThanksBtn = nullptr;
  plk::GameObject* retryBtn = nullptr;
  plk::Image* fillTimer = nullptr;

  void Open();
  void Close();
  void BeginTimer();
  void KillTimer();
  void FinishTimer();
  void ShowNoThanks();
  void Pulse();
  void KillPulse();

  static OutOfBalls* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
};
