// The controller's ball flow.
#include "game/Core.h"
#include "playfield/World.h"

void Core::SendBall(bool extra) {
  (void)extra;
  if (!world) return;  // no stage in play: nothing to drop a ball into
}
