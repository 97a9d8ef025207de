/*
 * Forwards pointer events as bare positions to whichever callbacks are set, updating down_ first
 * so isDown is already current inside them.
 */
#include "platform/ui/TouchSurface.h"

namespace plk {

void TouchSurface::OnPointerDown(const PointerEvent& e) {
  down_ = true;
  if (onPointerDown) onPointerDown(e.position);
}

void TouchSurface::OnPointerMoveWhileDown(const PointerEvent& e) {
  if (onPointerDrag) onPointerDrag(e.position);
}

void TouchSurface::OnPointerUp(const PointerEvent& e) {
  down_ = false;
  if (onPointerUp) onPointerUp(e.position);
}

}  // namespace plk
