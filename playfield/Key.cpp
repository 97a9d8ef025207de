#include "playfield/Key.h"

#include "game/Core.h"
#include "game/gv.h"

void Key::TriggerCollected() {
  if (isCollected) return;
  isCollected = true;
  gv::keyInLevel = -1;
  if (gv::core) gv::core->AddKey();
}
