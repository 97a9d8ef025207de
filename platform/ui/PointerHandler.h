#pragma once
#include "platform/Math.h"

namespace plk {

// Screen pixels, origin bottom-left.
struct PointerEvent {
  Vec2 position;       // where the pointer is now
  Vec2 pressPosition;  // where it went down
  Vec2 delta;          // since the previous event of this press
};

// Any component may take pointer events by also deriving from this. The UI system finds, from the
// topmost raycast target up through its ancestors, the first object with a press handler (down,
// up, click, moves while held) and the first with a drag handler, and delivers to every handler
// of that kind on that object in component order. Not called for inactive or disabled components.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerMoveWhileDown(const PointerEvent&) {}  // every move until the release
  virtual void OnPointerUp(const PointerEvent&) {}             // at the release, or when a drag takes over
  virtual void OnPointerClick(const PointerEvent&) {}          // released over the same object, no drag
  virtual void OnPointerEnterExit(bool /*inside*/) {}          // the held pointer crossed the object's edge
  // Whether OnPointerEnterExit does anything: a press on a handler without it skips the hit test
  // at every move of the held pointer.
  virtual bool FollowsEnterExit() const { return false; }

  virtual void OnInitializePotentialDrag(const PointerEvent&) {}  // at the press
  virtual void OnBeginDrag(const PointerEvent&) {}                // once the pointer moved past the threshold
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}  // position is the release position
};

}  // namespace plk
