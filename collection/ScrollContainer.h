#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class ScrollView;
}

// Swipe detection on the collection strip: a short swipe changes section, a long drag snaps back.
class ScrollContainer : public plk::Component {
 public:
  enum class DraggedDirection { Up = 0, Down = 1, Right = 2, Left = 3 };
  static constexpr int32_t kLongDragFrames = 20;

  bool isDragging = false;
  int32_t dragCounter = 0;  // frames since the drag began
  plk::ScrollView* scroll = nullptr;

  void Awake() override;
  void Update() override { dragCounter += 1; }
  void OnBeginDrag();
  void OnEndDrag(plk::Vec2 press, plk::Vec2 release);
  static DraggedDirection GetDragDirection(plk::Vec2 dragVector);
  static const char* Name(DraggedDirection d);
};
