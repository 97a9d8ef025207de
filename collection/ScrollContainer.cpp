/*
 * Turns drags on the strip into section changes. Awake hooks the scroll view's drag events, Update
 * counts frames, and OnEndDrag uses that count and the direction to pick which BallMenu method
 * moves the strip.
 */
#include "collection/ScrollContainer.h"

#include <cmath>

#include "collection/BallMenu.h"
#include "common/CoreApi.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/ui/ScrollView.h"

void ScrollContainer::Awake() {
  if (!scroll) scroll = gameObject().GetComponent<plk::ScrollView>();
  if (!scroll) return;
  scroll->onBeginDrag = [this](const plk::PointerEvent&) { OnBeginDrag(); };
  scroll->onEndDrag = [this](const plk::PointerEvent& e) { OnEndDrag(e.pressPosition, e.position); };
}

void ScrollContainer::OnBeginDrag() {
  isDragging = true;
  dragCounter = 0;
}

// The larger axis wins and a tie counts as vertical. The length check avoids dividing by zero when
// press and release coincide.
ScrollContainer::DraggedDirection ScrollContainer::GetDragDirection(plk::Vec2 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len > 0) v = {v.x / len, v.y / len};
  if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? DraggedDirection::Right : DraggedDirection::Left;
  return v.y > 0 ? DraggedDirection::Up : DraggedDirection::Down;
}

const char* ScrollContainer::Name(DraggedDirection d) {
  switch (d) {
    case DraggedDirection::Up: return "Up";
    case DraggedDirection::Down: return "Down";
    case DraggedDirection::Right: return "Right";
    case DraggedDirection::Left: return "Left";
  }
  return "";
}

void ScrollContainer::OnEndDrag(plk::Vec2 press, plk::Vec2 release) {
  isDragging = false;
  const DraggedDirection d = GetDragDirection({release.x - press.x, release.y - press.y});
  if (scroll) scroll->StopMovement();
  BallMenu* menu = gv::core ? gv::core->ballMenu : nullptr;
  if (!menu) return;
  // A count of 20 is still a swipe; 21 or more snaps to the section now in view. FastSectionChange
  // compares the text from Name, so the spellings must agree.
  if (dragCounter > kLongDragFrames) menu->SlowSectionChange();
  else menu->FastSectionChange(Name(d));
}
