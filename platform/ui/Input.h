#pragma once
#include <vector>

#include "platform/Math.h"

namespace plk {

// The single pointer (mouse or first touch) and the screen size. Positions are screen pixels with
// the origin at the bottom-left corner and y up; a window that reports top-left coordinates
// converts with FromTopLeft. The platform loop feeds events before each frame; the UI system
// routes them during the frame and ends the input frame after LateUpdate.
class Input {
 public:
  struct Event {
    enum class Kind { Down, Move, Up } kind;
    Vec2 position;
  };

  // Fed by the window or the headless harness.
  static void PointerDown(float x, float y);
  static void PointerMove(float x, float y);
  static void PointerUp(float x, float y);
  static void SetScreenSize(int widthPx, int heightPx);
  static Vec2 FromTopLeft(float x, float yDown) { return {x, static_cast<float>(height_) - yDown}; }

  // Read by game code.
  static Vec2 mousePosition() { return position_; }
  static bool pointerHeld() { return held_; }
  static bool pointerPressedThisFrame() { return pressedThisFrame_; }
  static bool pointerReleasedThisFrame() { return releasedThisFrame_; }
  static int screenWidth() { return width_; }
  static int screenHeight() { return height_; }

  // For the UI system: the events fed since the last call, oldest first.
  static std::vector<Event> TakeEvents();
  static void EndFrame();
  static void Reset();  // headless defaults: 1080 x 1920, pointer up at the origin

  static constexpr size_t kMaxQueuedEvents = 512;  // beyond this, older moves are dropped

 private:
  static void Push(Event e);
  static inline Vec2 position_{};
  static inline bool held_ = false, pressedThisFrame_ = false, releasedThisFrame_ = false;
  static inline int width_ = 1080, height_ = 1920;
  static inline std::vector<Event> queue_;
};

}  // namespace plk
