#pragma once
#include <functional>

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace plk {

// An invisible raycast target (usually stretched over the whole screen) that reports the
// pointer's screen position at the press, at every move while held, and at the release.
class TouchSurface : public Graphic, public PointerHandler {
 public:
  std::function<void(Vec2 screenPx)> onPointerDown;
  std::function<void(Vec2 screenPx)> onPointerDrag;
  std::function<void(Vec2 screenPx)> onPointerUp;

  bool isDown() const { return down_; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerMoveWhileDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override { down_ = false; }

 private:
  bool down_ = false;
};

}  // namespace plk
