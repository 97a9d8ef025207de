/*
 * Passes each switch on to the controller in gv::core and does nothing while that is null, in
 * which case RewardAvailable answers false.
 */
#include "screens/PlayControls.h"

#include "common/CoreApi.h"
#include "common/gv.h"

namespace PlayControls {
void Touch(bool on) {
  if (gv::core) gv::core->ToggleTouch(on);
}

void StartScreen(bool on) {
  if (gv::core) gv::core->ToggleStartScreen(on);
}

void Meter(bool on) {
  if (gv::core) gv::core->ToggleMeter(on);
}

void Block(bool blocked) {
  Touch(!blocked);
  StartScreen(!blocked);
  Meter(!blocked);
}

bool RewardAvailable() { return gv::core && gv::core->RewardAvailable(); }
}  // namespace PlayControls
