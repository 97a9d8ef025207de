/*
 * Passes a button's press, release and click to the controller along with its command name.
 */
#include "common/ButtonCore.h"

#include <cassert>

#include "common/CoreApi.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void ButtonCore::Awake() {
  plk::Button* button = gameObject().GetComponent<plk::Button>();
  assert(button && "a ButtonCore needs a Button on the same object");
  // The handlers read buttonID when they fire, so it may be set after Awake.
  button->onPointerDown = [this] {
    if (gv::core) gv::core->ButtonDown(buttonID, this);
  };
  button->onPointerUp = [this] {
    if (gv::core) gv::core->ButtonUp(buttonID, this);
  };
  button->onClick = [this] {
    if (gv::core) gv::core->ButtonClick(buttonID, this);
  };
}
