#include "platform/ui/Button.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"

namespace plk {

bool Button::IsShownAndClickable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return false;
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return false;
  UiRect b = rt->worldBounds();
  if (b.width() <= 0.5f || b.height() <= 0.5f) return false;
  UiRect screen{0, 0, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())};
  return screen.Contains(b.center());
}

void Button::OnPointerDown(const PointerEvent&) {
  held_ = inside_ = true;
  if (interactable && onPointerDown) onPointerDown();
}

void Button::OnPointerUp(const PointerEvent&) {
  held_ = inside_ = false;
  if (interactable && onPointerUp) onPointerUp();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (interactable && onClick) onClick();
}

}  // namespace plk
