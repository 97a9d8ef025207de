#include "platform/AppFocus.h"

#include "platform/Scene.h"
#include "platform/ui/Input.h"

namespace plk {

void AppFocus::ReleasePointer() {
  if (Input::pointerHeld()) Input::PointerUp(Input::mousePosition().x, Input::mousePosition().y);
}

void AppFocus::Window(Scene& scene, bool focused) {
  windowFocused_ = focused;
  if (!focused) ReleasePointer();
  if (!covered_) scene.SendFocus(focused);
}

void AppFocus::Cover(Scene& scene, bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  if (!windowFocused_) return;  // the focus went with the window and comes back with it
  if (covered) ReleasePointer();
  scene.SendFocus(!covered);
}

}  // namespace plk
