/*
 * When it wakes, hooks the neighbouring Button's click to action, which is looked up at press
 * time.
 */
#include "common/ScreenButton.h"

#include <cassert>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void ScreenButton::Awake() {
  plk::Button* button = gameObject().GetComponent<plk::Button>();
  assert(button && "a ScreenButton needs a Button on the same object");
  button->onClick = [this] {
    if (action) action();
  };
}
