// The controller's level lifecycle: building stages and the start screen.
#include "collection/BallsMenuBtn.h"
#include "game/Core.h"
#include "game/gv.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "playfield/MeterManager.h"
#include "playfield/World.h"
#include "screens/MaxOverlay.h"
#include "screens/StartScreen.h"

std::string Core::GetWorldPath(int32_t debugID, bool debugBoss) {
  return gv::GetWorldPath(debugID, debugBoss);
}

World* Core::MakeWorld(bool snap, bool keepLevel, int32_t debugID, bool debugBoss) {
  (void)snap;  // the entry slide belongs with the stage transitions
  std::string path = keepLevel ? savedOldLevel : GetWorldPath(debugID, debugBoss);
  if (!keepLevel) {
    previousLevels.erase(previousLevels.begin());
    previousLevels.push_back(path);
  }
  savedOldLevel = path;
  plk::GameObject* stage = plk::Resources::Has(path) ? plk::Resources::Instantiate(path) : nullptr;
  if (!stage) {
    plk::Log::Warning("No stage at \"" + path + "\"; building " + gv::kFallbackWorld);
    stage = plk::Resources::Instantiate(gv::kFallbackWorld);
  }
  if (!stage) return nullptr;
  World* w = stage->GetComponent<World>();
  if (!w) return nullptr;
  w->resourcePath = path;
  stage->SetActive(true);
  return w;
}

void Core::ShowStartScreen() {
  gv::levelDone = false;
  if (startScreen) startScreen->Open();
  if (maxOverlay) maxOverlay->Toggle(false);
  if (meterManager) meterManager->ToggleScore(false);
}
