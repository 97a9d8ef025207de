#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/ui/PointerHandler.h"

namespace plk {

// A pressable element: the raycast targets on it and its children take the pointer for it. A
// button that is not interactable still takes presses (nothing behind it reacts) but calls nothing.
// While held with the pointer over it, it and its children draw slightly smaller.
class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  float pressedScale = 0.94f;  // the pressed look; drawing only, the object's own scale is untouched
  std::function<void()> onPointerDown;
  std::function<void()> onPointerUp;
  std::function<void()> onClick;

  bool isPressed() const { return held_ && inside_; }
  // Active, enabled, interactable, under an active canvas, not scaled flat, its centre on screen.
  bool IsShownAndClickable() const;

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnPointerEnterExit(bool inside) override { inside_ = inside; }
  void OnDisable() override { held_ = inside_ = false; }

 private:
  bool held_ = false, inside_ = false;
};

}  // namespace plk
