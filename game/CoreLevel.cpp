// The controller's level lifecycle: building and placing stages, the stage-to-stage transition,
// the end of a level, what follows an interstitial, the rating prompt and the debug loaders.
#include <cassert>

#include "analytics/GA.h"
#include "collection/BallsMenuBtn.h"
#include "common/CoreTuning.h"
#include "common/Services.h"
#include "common/TweenOpts.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "game/Core.h"
#include "monetisation/Ads.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Input.h"
#include "playfield/BkgdManager.h"
#include "playfield/Bowl.h"
#include "playfield/CamShakeSimple.h"
#include "playfield/MeterManager.h"
#include "playfield/TouchLayer.h"
#include "playfield/World.h"
#include "screens/ChestPopup.h"
#include "screens/DoubleMultipliers.h"
#include "screens/LevelComplete.h"
#include "screens/MaxOverlay.h"
#include "screens/NiceJobAward.h"
#include "screens/OutOfBalls.h"
#include "screens/PickChestPopup.h"
#include "screens/RemoveAdsPopup.h"
#include "screens/SkipLevelBtn.h"
#include "screens/StartScreen.h"

using plk::GameObject;
using plk::Vec3;

namespace {
// World-space placements; angles in degrees.
constexpr float kStageTiltX = -25.11f;
constexpr Vec3 kEntryStart{0, -2, -7.06f};
// A new stage turns from 180 to 0 as it enters and from its current angle to -180 as it leaves, so
// both half turns go the same way round.
constexpr float kEntryTurnZ = 180;
constexpr Vec3 kRest{0, -0.82f, -4.54f};
constexpr Vec3 kExit{0, 0.25f, -2.257f};
constexpr float kExitTurnZ = -180;
constexpr double kExitTime = 1.0;
constexpr Vec3 kOldLeaving{0, 2.02f, 1.53f};
constexpr double kOldLeavingTime = 0.5;
constexpr Vec3 kBowlParked{0, -0.24f, -2.33f};
constexpr double kBowlParkTime = 0.5;
constexpr double kSlideIn = 1.0;
// Equal to kSlideIn. FinishBowl starts both, so the new stage takes over and gets its ball as its
// slide ends.
constexpr double kNextReady = 1.0;  // FinishBowl to LevelReady
constexpr double kSkipButtonAfterStart = 20;
constexpr double kSkipButtonAfterRetry = 4;

// A z angle read back in [0, 360) as the signed turn it stands for.
float SignedZ(const GameObject& o) {
  // A stage leaning by -10 reads back as 350 and is returned as -10, while 180 stays 180.
  // NextLevel depends on this: from 350 the turn to -180 would cover 530 degrees instead of 170.
  float z = o.localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

// Turns `o` about its own z to `toZ` over `time`, keeping its x and y angles; ease-in-out-quad.
void TurnZ(GameObject* o, float fromZ, float toZ, double time) {
  // The x and y angles are taken once, at the start, and written back on every step. The handle
  // lets a step do nothing if the stage is destroyed before the turn ends.
  Vec3 e = o->localEulerAngles();
  plk::Handle<GameObject> h(o);
  plk::Tween::Value(
      o, fromZ, toZ, time,
      [h, e](float z) {
        if (h) h->SetLocalEulerAngles({e.x, e.y, z});
      },
      TweenOpts::Eased(plk::Ease::InOutQuad));
}

// Accepts an empty handle. The handle is cleared at once, so code later in the same frame no
// longer sees the stage that is going away.
void DestroyStage(plk::Handle<World>& w) {
  if (w) plk::Scene::Destroy(&w->gameObject());
  w.Reset();
}
}  // namespace

std::string Core::GetWorldPath(int32_t debugID, bool debugBoss) {
  return gv::GetWorldPath(debugID, debugBoss);
}

// Builds a stage and returns it without storing it: the caller decides whether it becomes world or
// nextWorld. With keepLevel the last path is built again and the history stays as it is; otherwise
// a path is picked and recorded.
World* Core::MakeWorld(bool snap, bool keepLevel, int32_t debugID, bool debugBoss) {
  std::string path = keepLevel ? savedOldLevel : GetWorldPath(debugID, debugBoss);
  if (!keepLevel) {
    previousLevels.erase(previousLevels.begin());
    previousLevels.push_back(path);
  }
  savedOldLevel = path;
  GameObject* stage =
      !path.empty() && plk::Resources::Has(path) ? plk::Resources::Instantiate(path) : nullptr;
  // An unknown path or a failed load falls back to the default stage. savedOldLevel and
  // resourcePath still hold the path asked for, so a retry tries that one again.
  if (!stage) stage = plk::Resources::Instantiate(gv::kFallbackWorld);
  World* w = stage ? stage->GetComponent<World>() : nullptr;
  assert((!stage || w) && "every stage resource carries a World on its root");
  if (!w) return nullptr;
  w->resourcePath = path;
  stage->SetActive(true);
  w->CheckFunnel();
  // A debug ID of -1 means no particular stage was asked for. Stages picked by ID and boss stages
  // skip the entry move and stay where their resource places them.
  if (debugID != -1 || w->isBoss) return w;

  plk::Tween::Cancel(stage);
  stage->SetPosition(kEntryStart);
  stage->SetEulerAngles({kStageTiltX, 0, kEntryTurnZ});
  // Snapping uses the same tweens with zero duration, so both ways end in the same resting pose.
  double t = snap ? 0 : kSlideIn;
  plk::Tween::Move(stage, kRest, t, TweenOpts::Eased(plk::Ease::InOutQuad));
  TurnZ(stage, kEntryTurnZ, 0, t);
  return w;
}

void Core::ShowStartScreen(bool isFirst) {
  (void)isFirst;
  // FireScored and LostBall ignore everything while this is set, so it must be cleared before the
  // next ball can count.
  gv::levelDone = false;
  if (meterManager) meterManager->UpdateMeter(false);
  if (ballsMenuBtn) ballsMenuBtn->SetRandomItem();
  if (startScreen) startScreen->Open();
  FollowPlayHold();  // the ball just sent waits at the drop point for the first touch
  if (bkgdManager) bkgdManager->ResetMe();
  if (maxOverlay) maxOverlay->Toggle(false);
  // The score stays hidden until StartScreenClosed turns it on again.
  if (meterManager) meterManager->ToggleScore(false);
}

void Core::StartScreenClosed() {
  if (meterManager) meterManager->ToggleScore(true);
  if (startScreen) startScreen->Close();
  FollowPlayHold();
  if (SkipLevelBtn* skip = skipLvlBtn) skip->Invoke("Show", kSkipButtonAfterStart, [skip] { skip->Show(); });
}

// First part of the stage change, scheduled by CheckFireComplete. levelTransition stays set until
// LevelReady, which also makes the new stage current.
void Core::NextLevel() {
  gv::levelTransition = true;
  if (world) {
    GameObject* stage = &world->gameObject();
    plk::Tween::Cancel(stage);
    plk::Tween::Move(stage, kExit, kExitTime, TweenOpts::Eased(plk::Ease::InOutQuad));
    TurnZ(stage, SignedZ(*stage), kExitTurnZ, kExitTime);
    // The funnel becomes a child of the stage so that it moves and turns out with it.
    if (world->LevelFunnel) world->LevelFunnel->SetParent(stage);
  }
  if (meterManager) meterManager->ToggleScore(false);
  if (bowl) bowl->Open("fill");
  if (meterManager) meterManager->UpdateMeter(false);
  // Must be read before KillBalls empties the list. Scored and lost balls are still in it: one
  // ball sent and 40 copies give 41.
  gv::prevLevelBallAmt = static_cast<int32_t>(balls.size());
  KillBalls();
}

void Core::FinishBowl() {
  if (Bowl* b = bowl) {
    plk::Tween::MoveLocal(&b->gameObject(), kBowlParked, kBowlParkTime,
                          TweenOpts::Eased(plk::Ease::InOutQuad));
    b->Invoke("Close", kBowlParkTime, [b] { b->Close(); });
  }
  // The new stage waits in nextWorld while it slides in. world is not switched until LevelReady,
  // and the old stage is destroyed halfway through, after 0.5 of the 1.0 seconds.
  nextWorld = MakeWorld(false, false, -1, false);
  previousWorld = world;
  if (previousWorld) {
    plk::Tween::Move(&previousWorld->gameObject(), kOldLeaving, kOldLeavingTime,
                     TweenOpts::Eased(plk::Ease::InOutQuad));
    InvokeOnPlay("KillPreviousWorld", kOldLeavingTime, [this] { KillPreviousWorld(); });
  }
  if (bkgdManager) bkgdManager->ScrollBkgd();
  InvokeOnPlay("LevelReady", kNextReady, [this] { LevelReady(); });
  if (adsRef) adsRef->TryRewardLoad();
}

void Core::KillPreviousWorld() {
  DestroyStage(previousWorld);
}

void Core::LevelReady() {
  if (CoreTuning::Get().ads_between_levels != 0 && adsRef) adsRef->ShowInterstitial(false, true);
  if (meterManager) meterManager->ToggleScore(true);
  // Has to precede SendBall, which parents the new ball to world and takes its drop position from
  // it.
  world = nextWorld;
  nextWorld.Reset();
  // A finger still held down starts its drag afresh from where it is now, so movement made during
  // the transition does not count for the new stage.
  if (touchLayer && touchLayer->isDown) touchLayer->startDown = touchLayer->PointerX();
  gv::levelTransition = false;
  gv::levelDone = false;
  if (saveData) GA::LogLevelStart(saveData->rawLevel);
  SendBall(false);
  if (debugActive) ShowStartScreen();
}

void Core::RoundComplete() {
  bool boss = world && world->isBoss;
  GA::LogCustom(boss ? "BossComplete" : "RoundComplete",
                saveData ? static_cast<float>(saveData->currentLevel) : 0);
  if (world && world->confetti) world->confetti->Play();
  Util::Vibrate(plk::HapticPattern::Success);
  plk::Sfx::Play("win");
  if (boss) CamShakeSimple::BigMoment(1);
  double delay = 1.0;
  // With a frequency of 3, two completions only count up; the third shows the award, resets the
  // counter and delays the level-complete screen to 2.5 seconds instead of 1 to leave it room.
  if (++gv::amazingPopupLoc >= CoreTuning::Get().amazing_popup_frequency) {
    gv::amazingPopupLoc = 0;
    if (niceJobAward) niceJobAward->Show();
    delay = 2.5;
  }
  if (LevelComplete* lc = levelComplete) lc->Invoke("Open", delay, [lc] { lc->Open(); });
  if (meterManager) meterManager->UpdateMeter(true);
  KillBalls();
  gv::SaveRecord();
}

// Continues play after a level-complete or out-of-balls screen. Another ball keeps the current
// stage unless that stage is always reset; otherwise the stage is rebuilt, from the same path with
// keepLevel or from a new one without it. An ad between two stages changes nothing here.
void Core::PostInterstitial(bool keepLevel, bool gotAnotherBall, bool isMiddleAd) {
  if (isMiddleAd) return;
  if (world) world->gameObject().SetEulerAngles({kStageTiltX, 0, 0});
  if (levelComplete) levelComplete->Close();
  if (outOfBalls) outOfBalls->Close();
  const bool playedBoss = world && world->isBoss;  // read before a rebuild destroys it
  const bool rebuild = !gotAnotherBall || (world && world->isAlwaysReset);
  // All three handles are cleared, since a transition may have left a stage in any of them.
  if (rebuild) {
    DestroyStage(previousWorld);
    DestroyStage(world);
    DestroyStage(nextWorld);
  }
  if (!keepLevel) {
    // A new level starts at its first stage, while a retry keeps the stage number it failed on.
    gv::levelLocation = 0;
  } else if (!gotAnotherBall && adsRef && adsRef->GetRewardAvailable() && skipLvlBtn) {
    SkipLevelBtn* skip = skipLvlBtn;
    skip->Invoke("Show", kSkipButtonAfterRetry, [skip] { skip->Show(); });
  }
  if (gv::freshLevel) gv::shouldShowRemoveAdsPopup = gv::CheckRemoveAdsPopup();
  if (!gv::gotChest && gv::shouldShowRemoveAdsPopup && !playedBoss && removeAdsPopup) removeAdsPopup->Open();
  // Read after the popup may have opened just above, so that the multiplier offer does not open on
  // top of it.
  const bool removeAdsOpen = removeAdsPopup && removeAdsPopup->gameObject().activeSelf();
  if (rebuild) {
    world = MakeWorld(true, keepLevel, -1, false);
    ShowStartScreen();
    if (!gv::gotChest && saveData) {
      bool newIsBoss = world && world->isBoss;
      bool rewardReady = adsRef && adsRef->GetRewardAvailable();
      if (saveData->doubleMultiplierLoc < CoreTuning::Get().doubleMultiplier_frequency_levels ||
          !gv::freshLevel || !rewardReady || newIsBoss || removeAdsOpen) {
        // With a frequency of 3, the counter climbs through 0, 1 and 2 and the offer is due at 3.
        // If another condition fails then, the count goes on and the offer stays due for the next
        // rebuild.
        saveData->doubleMultiplierLoc = Util::AddClamped(saveData->doubleMultiplierLoc, 1);
      } else {
        saveData->doubleMultiplierLoc = 0;
        if (doubleMultipliers) doubleMultipliers->Open();
      }
    }
  } else if (world) {
    GameObject& stage = world->gameObject();
    Vec3 e = stage.localEulerAngles();
    stage.SetLocalEulerAngles({e.x, e.y, 0});
    // The stage was just set upright, so the steering's starting angle has to be zero as well, or
    // the next drag would begin from the old lean.
    if (touchLayer) touchLayer->startedRotation = 0;
  }
  if (saveData) GA::LogLevelStart(saveData->rawLevel);
  SendBall(gotAnotherBall);
  if (gv::gotChest && chestPopup) chestPopup->Open();
  // Cleared only here because the remove-ads and multiplier decisions above still read it.
  gv::freshLevel = false;
  gv::forceKey = false;
}

void Core::CheckAskRate() {
  if (gv::hasAskedRate || !saveData) return;
  // Only an exact match asks: a listed level that passes without this check is not made up for
  // later.
  for (int32_t level : gv::rateLevels) {
    if (level != saveData->currentLevel) continue;
    gv::hasAskedRate = true;
    AskRate();
  }
}

void Core::AskRate() {
  GA::LogCustom("AskedRate", saveData ? static_cast<float>(saveData->currentLevel) : 0);
  Services::sdk().ratingPrompt.Show({"Do you like Plinkra?", "Help rate us!", "Rate", "Later", ""});
}

void Core::DebugLoad(int32_t id, bool isBoss) {
  KillBalls();
  DestroyStage(world);
  world = MakeWorld(true, false, id, isBoss);
  SendBall(false);
}

void Core::PlayStagePath(const std::string& path, int32_t location) {
  // Calls still pending from the old stage would act on the new one; a NextLevel already
  // scheduled, for example, would slide it out within a second.
  for (const char* call : {"NextLevel", "RoundComplete", "ForcedFireComplete", "ExtraBallSign"}) CancelInvoke(call);
  KillBalls();
  DestroyStage(world);
  DestroyStage(nextWorld);
  DestroyStage(previousWorld);
  if (outOfBalls) outOfBalls->Close();
  gv::levelLocation = location;
  gv::levelDone = false;
  gv::levelTransition = false;
  gv::hasScored = false;
  gv::score = 0;
  gv::totalBallsSpawning = 0;
  // MakeWorld takes its path from here when keepLevel is true, so this must be set first. Building
  // that way also keeps the stage out of the level history.
  savedOldLevel = path;
  world = MakeWorld(true, true, -1, false);
  if (bkgdManager) bkgdManager->ResetMe();  // the stage's own gradient, as after a transition
  SendBall(false);
}

void Core::DebugPickChest() {
  if (pickChestPopup) pickChestPopup->Open();
}

// Covers the last five recorded builds. Retries are not recorded, so repeating a level does not
// push older ones out.
bool Core::GetIsOldLevel(const std::string& path) const {
  for (const std::string& p : previousLevels)
    if (p == path) return true;
  return false;
}

void Core::BeginLevel() {
  SendBall(false);
}
