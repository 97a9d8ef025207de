#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/ui/PointerHandler.h"

namespace plk {

// A pressable element: the raycast targets on it and its children take the pointer for it. A
// button that is not interactable still takes presses (nothing behind it reacts) but calls nothing.
// While held with the pointer over it, it and its children squash to `pressedScale`; let go, they
// spring back past full size and settle. Drawing only: the hit area and the object's own scale
// never change. An interactable press also plays the soft button pop.
class Button : public Component, public PointerHandler {
 public:
  static constexpr double kSquashSeconds = 0.06;   // down to the pressed look
  static constexpr double kReleaseSeconds = 0.32;  // the springy way back to full size

  bool interactable = true;
  float pressedScale = 0.94f;
  bool pressSound = true;
  std::function<void()> onPointerDown;
  std::function<void()> onPointerUp;
  std::function<void()> onClick;

  // A button takes no press for this long after it appears: a tap meant for what was there before
  // it (a window it replaced) must not click it.
  static constexpr double kArmSeconds = 0.25;

  bool isPressed() const { return held_ && inside_; }
  // Seconds until a press counts on it; 0 once armed.
  double armsIn() const;
  // The drawn scale now (unscaled clock, so a stopped game clock does not freeze a button): 1 at
  // rest, easing to `pressedScale` while pressed, overshooting a little on the way back.
  float lookScale() const;
  // Active, enabled, interactable, under an active canvas, not scaled flat, its centre on screen.
  bool IsShownAndClickable() const;

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnPointerEnterExit(bool inside) override;
  bool FollowsEnterExit() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetPressed(bool pressed);

  bool held_ = false, inside_ = false;
  bool squashed_ = false;  // the look's state: heading to pressedScale, or back to 1
  double since_ = -1;      // unscaled time of the last change of that state; -1 never pressed
  float from_ = 1;         // the drawn scale when it changed
  double shownAt_ = -1e9;  // unscaled time it was last shown
};

}  // namespace plk
