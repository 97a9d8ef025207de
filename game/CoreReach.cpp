// The controller's side of the calls that the feature folders make across each other: each one
// is carried out here, where every folder is known.
#include <algorithm>
#include <vector>

#include "analytics/GA.h"
#include "analytics/TJ.h"
#include "collection/BallMenu.h"
#include "collection/BallsMenuBtn.h"
#include "common/PopupBackdrop.h"
#include "game/Core.h"
#include "monetisation/Ads.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/StoreCore.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "playfield/Doubler.h"
#include "playfield/Bowl.h"
#include "playfield/CamShakeSimple.h"
#include "playfield/MeterManager.h"
#include "playfield/TouchLayer.h"
#include "playfield/World.h"
#include "screens/ChestPopup.h"
#include "screens/LevelComplete.h"
#include "screens/MaxOverlay.h"
#include "screens/NeedGoldPopup.h"
#include "screens/OutOfBalls.h"
#include "screens/PickChestPopup.h"
#include "screens/Processing.h"
#include "screens/RemoveAdsBar.h"
#include "screens/RemoveAdsPopup.h"
#include "screens/StartScreen.h"

namespace {
bool Shown(const plk::Component* c) { return c && c->gameObject().activeInHierarchy(); }
}  // namespace

void Core::ShakeCamera() {
  if (camShake) camShake->Shake();
}

bool Core::StartScreenShown() const { return startScreen && startScreen->gameObject().activeSelf(); }

void Core::LeanStage(float degrees) {
  if (!world || gv::levelTransition) return;
  plk::GameObject& stage = world->gameObject();
  const plk::Vec3 e = stage.localEulerAngles();
  stage.SetLocalEulerAngles({e.x, e.y, degrees});
}

bool Core::GoalLabelBottom(plk::Vec2 screen, float& bottom) const {
  const plk::Camera* camera = mainCamera ? mainCamera->GetComponent<plk::Camera>() : nullptr;
  if (!world || !camera) return false;
  std::vector<Doubler*> gates;
  world->gameObject().GetComponentsInChildren(gates, true);
  // A label faces the camera: its lower edge lies half a line below its centre, along the camera's up.
  const plk::Vec3 up = mainCamera->rotation() * plk::Vec3{0, 1, 0};
  bool found = false;
  for (const Doubler* g : gates) {
    const plk::TextMesh* label = g->doubleTxt;
    if (!label || !label->gameObject().activeInHierarchy()) continue;
    const plk::Vec3 s = label->gameObject().lossyScale();
    const float half = label->characterSize * std::max({s.x, s.y, s.z}) / 2;
    plk::Vec2 at;
    if (!camera->WorldToScreenPoint(label->gameObject().position() - up * half, screen, at)) continue;
    bottom = found ? std::min(bottom, at.y) : at.y;
    found = true;
  }
  return found;
}

void Core::ToggleStartScreen(bool on) {
  if (startScreen) startScreen->Toggle(on);
  FollowPlayHold();
}

void Core::ToggleTouch(bool on) {
  if (touchLayer) touchLayer->Toggle(on);
  FollowPlayHold();
}

// The stage stands still while the player cannot play it: the start screen waits for the first
// touch; a popup that switched the steering off, the ball collection or the chest room covers it.
// The level-complete screen holds nothing: its stage is over and hidden, and the bowl's shower
// rains into the bowl under it.
void Core::FollowPlayHold() {
  plk::Time::Hold(plk::Clock::Play, "start screen", Shown(startScreen));
  const bool steeringOff = touchLayer && !touchLayer->gameObject().activeSelf() && !Shown(levelComplete);
  const bool covered = steeringOff || Shown(ballMenu) || Shown(pickChestPopup);
  plk::Time::Hold(plk::Clock::Play, "popup", covered);
}

void Core::ToggleMeter(bool on) {
  if (meterManager) meterManager->Toggle(on);
}

void Core::ToggleBallsMenuBtn(bool on) {
  if (ballsMenuBtn) ballsMenuBtn->Toggle(on);
}

plk::GameObject* Core::BallsMenuButtonBase() const { return ballsMenuBtn ? ballsMenuBtn->buttonBase : nullptr; }

void Core::KillStartScreenPulse() {
  if (startScreen) startScreen->KillPulse2();
}

void Core::ToggleNeedGold(bool on) {
  if (!needGold) return;
  if (on)
    needGold->Open();
  else
    needGold->Close();
}

void Core::ToggleMaxOverlay(bool on) {
  if (!maxOverlay) return;
  if (on)
    maxOverlay->Open();
  else
    maxOverlay->Close();
}

void Core::ToggleRemoveAdsBar(bool on) {
  if (removeAdsBar) removeAdsBar->gameObject().SetActive(on);
}

void Core::OpenProcessing() {
  if (processing) processing->Open();
}

void Core::CloseRemoveAdsPopup() {
  if (removeAdsPopup) removeAdsPopup->Close();
}

bool Core::OutOfBallsShown() const { return outOfBalls && outOfBalls->gameObject().activeSelf(); }

bool Core::ConsentShown() const { return gdprManager && gdprManager->isShown(); }

bool Core::RewardScreenShown() const {
  return Shown(levelComplete) || Shown(chestPopup) || Shown(pickChestPopup) || Shown(ballMenu);
}

void Core::LateUpdate() {
  // Under a popup's dim the stage's bright labels and "+1"s would read through: it hides them.
  plk::Camera* camera = mainCamera ? mainCamera->GetComponent<plk::Camera>() : nullptr;
  if (camera) camera->drawsWorldTexts = !PopupBackdrop::AnyCoveringShown() && !ConsentShown();
  if (!Shown(levelComplete) && !Shown(chestPopup) && !Shown(pickChestPopup)) return;
  if (meterManager && meterManager->gameObject().activeSelf()) meterManager->Toggle(false);
  if (ballsMenuBtn && ballsMenuBtn->gameObject().activeSelf()) ballsMenuBtn->Toggle(false);
  if (maxOverlay && maxOverlay->InvisibleBallBtn) maxOverlay->InvisibleBallBtn->SetActive(false);
}

bool Core::RewardAvailable() const { return adsRef && adsRef->GetRewardAvailable(); }

void Core::ShowInterstitial(bool isRetryInterstitial, bool isMiddleAd) {
  if (adsRef) adsRef->ShowInterstitial(isRetryInterstitial, isMiddleAd);
}

std::string Core::PriceOfItem(const std::string& productId) const { return StoreCore::GetPriceOfItem(productId); }

bool Core::IsBossStage() const { return world && world->isBoss; }

void Core::HideStage() {
  if (world) world->gameObject().SetActive(false);
}

void Core::OpenBowl(const std::string& mode) {
  if (bowl) bowl->Open(mode);
  FollowPlayHold();  // the level-complete screen opens it, shown by now
}

void Core::CloseBowl() {
  if (bowl) bowl->Close();
}

void Core::LogEvent(const std::string& name, float value) { GA::LogCustom(name, value); }

void Core::ReportPurchase(const plk::PurchaseEventArgs& purchase) {
  if (TJRef) TJRef->ProcessPurchase(purchase);
}

TJ* Core::Attribution() const { return TJRef.get(); }

void Core::ShowReward(const std::string& type) {
  if (adsRef) adsRef->ShowReward(type);
}

void Core::UpdateMeter(bool bounceTxt) {
  if (meterManager) meterManager->UpdateMeter(bounceTxt);
}
