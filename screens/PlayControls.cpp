#include "screens/PlayControls.h"

#include "game/Core.h"
#include "common/gv.h"
#include "monetisation/Ads.h"
#include "playfield/MeterManager.h"
#include "playfield/TouchLayer.h"
#include "screens/StartScreen.h"

namespace PlayControls {
void Touch(bool on) {
  if (gv::core && gv::core->touchLayer) gv::core->touchLayer->Toggle(on);
}

void StartScreen(bool on) {
  if (gv::core && gv::core->startScreen) gv::core->startScreen->Toggle(on);
}

void Meter(bool on) {
  if (gv::core && gv::core->meterManager) gv::core->meterManager->Toggle(on);
}

void Block(bool blocked) {
  Touch(!blocked);
  StartScreen(!blocked);
  Meter(!blocked);
}

bool RewardAvailable() { return gv::core && gv::core->adsRef && gv::core->adsRef->GetRewardAvailable(); }
}  // namespace PlayControls
