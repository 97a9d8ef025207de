/*
 * Tracks a button's press state, passes pointer events to its callbacks and works out its drawn
 * scale. The pointer handlers feed SetPressed, which records when and from what scale the look
 * turned; lookScale derives the current scale from that on demand, so no per-frame update is
 * needed.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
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

float Button::lookScale() const {
  if (since_ < 0) return 1;
  const double t = Time::unscaledTime() - since_;
  if (squashed_) {
    const float k = Evaluate(Ease::OutQuad, static_cast<float>(std::min(t / kSquashSeconds, 1.0)));
    // Halfway through a squash from rest, OutQuad gives 0.75 for 0.5, so with the default
    // pressedScale the result is 1 + (0.94 - 1) * 0.75 = 0.955.
    return from_ + (pressedScale - from_) * k;
  }
  if (t >= kReleaseSeconds) return 1;
  return from_ + (1 - from_) * Evaluate(Ease::OutBack, static_cast<float>(t / kReleaseSeconds));
}

void Button::SetPressed(bool pressed) {
  if (pressed == squashed_) return;
  // Must come before squashed_ and since_ change, since lookScale reads both. A press cut short
  // then springs back from the scale it had reached, without a jump.
  from_ = lookScale();
  squashed_ = pressed;
  since_ = Time::unscaledTime();
}

void Button::OnPointerDown(const PointerEvent&) {
  held_ = inside_ = true;
  SetPressed(true);
  if (!interactable) return;
  if (pressSound) Sfx::Play(audio::SoundId::Button, 0.7f);
  if (onPointerDown) onPointerDown();
}

void Button::OnPointerUp(const PointerEvent&) {
  held_ = inside_ = false;
  SetPressed(false);
  if (interactable && onPointerUp) onPointerUp();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (interactable && onClick) onClick();
}

void Button::OnPointerEnterExit(bool inside) {
  inside_ = inside;
  // isPressed also needs held_, so hovering alone changes nothing, while sliding off a held button
  // releases the look and sliding back squashes it again.
  SetPressed(isPressed());
}

// Shown at 10.0 and asked at 10.1, this gives 0.15; from 10.25 on it stays 0.
double Button::armsIn() const { return std::max(0.0, shownAt_ + kArmSeconds - Time::unscaledTime()); }

void Button::OnEnable() { shownAt_ = Time::unscaledTime(); }

void Button::OnDisable() {
  held_ = inside_ = false;
  // Shown again later, it is at rest rather than finishing an old spring.
  squashed_ = false;
  since_ = -1;
  from_ = 1;
}

}  // namespace plk
