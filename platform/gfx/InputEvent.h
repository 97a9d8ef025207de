#pragma once
#include "platform/Math.h"

namespace plk::gfx {

enum class InputEventType {
  PointerDown,  // mouse button or a finger went down
  PointerMove,
  PointerUp,
  KeyDown,
  Resize,       // width/height hold the new drawable size in pixels
  FocusGained,
  FocusLost,
  Minimised,
  Restored,
  Quit,
};

enum class Key { Unknown, Escape, Back, Enter, Space };

// One window event, in window pixels with the origin at the top-left corner.
struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  Vec2 position;      // pointer events
  Key key = Key::Unknown;
  int width = 0, height = 0;  // resize
  bool touch = false;  // pointer event came from a finger, not the mouse
};

}  // namespace plk::gfx
