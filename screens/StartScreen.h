#pragma once
#include "platform/Component.h"

namespace plk {
class GameObject;
class Text;
}  // namespace plk

// The tap-to-play state over the first stage of a level: the caption, a hand that drags sideways
// while the board leans with it (on the first levels, until the player has steered once) and the
// ball-menu button; the first touch on the stage closes it.
class StartScreen : public plk::Component {
 public:
  static constexpr int64_t kPulseGold = 1000;  // fixed, not the tuned skin price
  static constexpr int kHandLevels = 2;        // the hand shows on levels 1 and 2
  static constexpr float kHandSwing = 240;     // canvas units either side of the centre
  static constexpr float kHandLeg = 1.1f;      // seconds from one side to the other
  static constexpr float kCaptionY = -480;     // canvas units below the centre, where a stage allows
  static constexpr float kHandBelow = 160;     // the hand's centre under the caption's

  plk::Text* scoreTxt = nullptr;
  plk::GameObject* pointer = nullptr;  // the hand
  plk::GameObject* hint = nullptr;  // the caption and the pointer: shown only with no popup above
  plk::GameObject* caption = nullptr;  // "HOLD AND DRAG TO STEER"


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
  // On the first levels, until the player's first steering drag.
  static bool HandWanted();

  static StartScreen* Build(plk::GameObject* canvas);

 private:
  void Lean(float degrees);
  // Puts the caption (and the hand under it) clear below the lowest gate label of the stage.
  void PlaceHint();
  // The hand drags kHandBelow under the caption; over the remove-ads strip it rises into the gap
  // between the two, its box touching neither, and shrinks when the gap is shorter than its box.
  void PlaceHand();
  // The top edge of the remove-ads strip on screen, in this screen's canvas units from its centre.
  bool StripTop(float& top) const;
  float lean_ = 0;  // degrees the hand leans the board now
};
