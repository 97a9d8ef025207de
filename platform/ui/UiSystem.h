#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/ui/UiDrawList.h"

namespace plk {

class Button;
class Graphic;

// Routes the pointer to the canvases and turns them into a draw list. The platform loop, each
// frame: feed Input (PointerDown/Move/Up in bottom-left screen pixels, SetScreenSize on a resize),
// Tick the scene (whose hooks from Hooks() route the events before Update and end the input frame
// after LateUpdate), then BuildDrawList and hand it to the renderer.
//
// Hit testing walks the active canvases in draw order (sortingOrder, then hierarchy order: later
// siblings and children on top) and picks the topmost enabled raycast-target graphic under the
// point, inside every clipping scroll view around it. Inactive objects and their children are
// skipped. Presses go to the first object from the hit up through its ancestors with a press
// handler; drags to the first with a drag handler.
class UiSystem {
 public:
  static FrameHooks Hooks();
  static void ProcessInput();
  static void BuildDrawList(UiDrawList& out);  // canvases, then this frame's Gui labels
  static Graphic* Raycast(Vec2 screenPx);

  struct ShownButton {
    Button* button;
    Vec2 center;     // screen pixels
    bool reachable;  // a press at the centre reaches this button (nothing covers it)
  };
  // Shown, clickable buttons of every active canvas, in hierarchy order.
  static std::vector<ShownButton> ShownButtons();
  // `button` is shown and clickable, and a press at its centre reaches it (nothing covers it).
  static bool Reachable(Button& button);

  static inline float dragThresholdPixels = 10;  // a press becomes a drag past this distance
  static void Reset();  // drops the press in flight and the back stack, restores the defaults

 private:
  static void Down(Vec2 p);
  static void Move(Vec2 p);
  static void Up(Vec2 p);
};

}  // namespace plk
