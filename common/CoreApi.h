#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace plk {
class GameObject;
class Text;
struct PurchaseEventArgs;
}  // namespace plk

class Ads;
class TJ;
class SaveData;
class MaxOverlay;
class World;
class MeterManager;
class BkgdManager;
class LevelComplete;
class StartScreen;
class OutOfBalls;
class NewBallPopup;
class TouchLayer;
class Processing;
class NimboAdManager;
class SkipLevelBtn;
class DoubleMultipliers;
class ExtraBallSign;
class DebugLayer;
class RemoveAdsBar;
class RemoveAdsPopup;
class GDPRManager;
class CamShakeSimple;
class NiceJobAward;
class BallsMenuBtn;
class BallMenu;
class ChestPopup;
class PickChestPopup;
class NeedGoldPopup;
class Bowl;
class DebugMenu;
namespace NBSDK {
class NBSDKManager;
}
class Ball;
class Doubler;
class TextSpam;
class ButtonCore;

// The game controller as the feature folders see it, reached through `gv::core`: the scene's
// screens, stage slots and services, and the operations they call. A feature dereferences only
// the references of its own folder; whatever belongs to a sibling it reaches through the
// operations below, which the controller in game/ carries out.
class CoreApi : public plk::Component {
 public:
  // Scene references are set by the scene builder before the controller wakes and never change.
  Ads* adsRef = nullptr;         // the placement policy, a component of the same object
  SaveData* saveData = nullptr;  // the live record, pd::saveData
  bool touchActive = false;
  bool isFocused = false;
  bool isLoaded = false;
  MaxOverlay* maxOverlay = nullptr;
  plk::Handle<World> previousWorld, world, nextWorld;
  MeterManager* meterManager = nullptr;
  BkgdManager* bkgdManager = nullptr;
  LevelComplete* levelComplete = nullptr;
  StartScreen* startScreen = nullptr;
  OutOfBalls* outOfBalls = nullptr;
  NewBallPopup* newBallPopup = nullptr;
  TouchLayer* touchLayer = nullptr;
  Processing* processing = nullptr;
  NimboAdManager* nimboAdManager = nullptr;
  SkipLevelBtn* skipLvlBtn = nullptr;
  DoubleMultipliers* doubleMultipliers = nullptr;
  plk::Handle<::ExtraBallSign> extraBallSign;  // the sign last created; the next touch removes it
  DebugLayer* debugLayer = nullptr;
  RemoveAdsBar* removeAdsBar = nullptr;
  RemoveAdsPopup* removeAdsPopup = nullptr;
  GDPRManager* gdprManager = nullptr;
  CamShakeSimple* camShake = nullptr;
  plk::Text* debugTxt = nullptr;
  NiceJobAward* niceJobAward = nullptr;
  BallsMenuBtn* ballsMenuBtn = nullptr;
  BallMenu* ballMenu = nullptr;
  ChestPopup* chestPopup = nullptr;
  PickChestPopup* pickChestPopup = nullptr;
  NeedGoldPopup* needGold = nullptr;
  Bowl* bowl = nullptr;
  DebugMenu* debugMenu = nullptr;
  NBSDK::NBSDKManager* nbsdkManager = nullptr;  // told when the player answers the consent popup
  bool debugActive = false;
  plk::GameObject* mainCamera = nullptr;
  plk::GameObject* Lock = nullptr;  // full-screen input blocker
  std::vector<TextSpam*> textSpam;
  std::vector<plk::Handle<Ball>> balls;  // every ball of the current level, in creation order

  // Start-up and services.
  virtual void GDPRDone() = 0;
  virtual void SetupAds() = 0;
  virtual void RemovedAds() = 0;
  virtual void CloseProcessing() = 0;
  virtual void LogSecondsPlayed() = 0;
  virtual void VibrationLock() = 0;
  virtual void FinishAdLock() = 0;
  // The player changed the consent choices from the settings: the services follow at once.
  virtual void ConsentChanged() = 0;

  // Level and ball flow.
  virtual void StartScreenClosed() = 0;
  virtual void PostInterstitial(bool keepLevel, bool gotAnotherBall, bool isMiddleAd) = 0;
  virtual void CheckAskRate() = 0;
  virtual void DebugLoad(int32_t id, bool isBoss) = 0;
  virtual void SendBall(bool gotAnotherBall) = 0;
  virtual void SplitBall(Ball* ball, Doubler* gate) = 0;
  virtual void FireScored(Ball* ball) = 0;
  virtual void LostBall() = 0;
  virtual void KillBalls() = 0;
  virtual void FireCoin(plk::GameObject* start, plk::GameObject* end, bool randomX) = 0;
  virtual void UpdateCoins() = 0;
  virtual void AddKey() = 0;

  // Commands and rewards.
  virtual void ButtonClick(const std::string& command, ButtonCore* source = nullptr) = 0;
  virtual void ButtonDown(const std::string&, ButtonCore*) {}
  virtual void ButtonUp(const std::string&, ButtonCore*) {}
  virtual void GiveReward(const std::string& type, bool gotReward) = 0;
  virtual void ShowReward(const std::string& type) = 0;  // a rewarded ad paying for `type`
  virtual void CheckHasKeys() = 0;
  virtual void UpdateMeter(bool bounceTxt) = 0;

  // Reaching across the feature folders: each call is carried out by the one folder that owns
  // what it touches.
  virtual void ShakeCamera() = 0;
  virtual bool StartScreenShown() const = 0;
  // Leans the stage in play about z (degrees, the steering's sign): the start screen's hand shows
  // a drag with it. Steering itself goes through the touch layer.
  virtual void LeanStage(float degrees) = 0;
  // How low on screen the gates' value labels over the stage in play reach: the bottom edge of
  // the lowest one, the label at the goal's mouth, measured up from the screen's bottom in the
  // units of `screen` (its size). False with no stage or no label in front of the camera.
  virtual bool GoalLabelBottom(plk::Vec2 screen, float& bottom) const = 0;
  virtual void ToggleStartScreen(bool on) = 0;
  virtual void ToggleTouch(bool on) = 0;
  virtual void ToggleMeter(bool on) = 0;
  virtual void ToggleBallsMenuBtn(bool on) = 0;
  virtual plk::GameObject* BallsMenuButtonBase() const = 0;  // what the start screen pulses
  virtual void KillStartScreenPulse() = 0;
  virtual void ToggleNeedGold(bool on) = 0;
  virtual void ToggleMaxOverlay(bool on) = 0;  // the overlay of buttons over play
  virtual void ToggleRemoveAdsBar(bool on) = 0;
  virtual void OpenProcessing() = 0;
  virtual void CloseRemoveAdsPopup() = 0;
  virtual bool OutOfBallsShown() const = 0;
  virtual bool ConsentShown() const = 0;
  // A screen that takes the whole screen between levels: level complete, the present, the chest
  // room, the ball collection.
  virtual bool RewardScreenShown() const = 0;
  virtual bool RewardAvailable() const = 0;
  virtual void ShowInterstitial(bool isRetryInterstitial, bool isMiddleAd) = 0;
  virtual std::string PriceOfItem(const std::string& productId) const = 0;
  virtual bool IsBossStage() const = 0;
  virtual void HideStage() = 0;          // the stage in play, under a screen that covers it
  virtual void OpenBowl(const std::string& mode) = 0;
  virtual void CloseBowl() = 0;
  virtual void LogEvent(const std::string& name, float value) = 0;  // a design event
  virtual void ReportPurchase(const plk::PurchaseEventArgs& purchase) = 0;
  virtual TJ* Attribution() const = 0;  // the attribution wrapper once it is connected
};
