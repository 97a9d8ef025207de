#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/sdk/PurchaseService.h"

namespace plk {
class GameObject;
class Text;
}  // namespace plk

class Ads;
class TJ;
class FBRef;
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

// The game controller: one component on the main camera of the game scene. It holds every
// screen, popup and service of the scene, runs the start-up chain and reacts to the application
// and to the purchase service. Its work is split by concern: CoreStartup.cpp (start-up, app
// events, locks, purchase listener), CoreLevel.cpp (level lifecycle), CoreBalls.cpp (ball
// flow), CoreButtons.cpp (button commands), CoreRewards.cpp (reward grants).
class Core : public plk::Component, public plk::PurchaseListener {
 public:
  Core();
  ~Core() override;

  // Scene references are set by the scene builder before the controller wakes and never change.
  Ads* adsRef = nullptr;         // the placement policy, a component of the same object
  std::unique_ptr<TJ> TJRef;     // created by BeginAttribution
  std::unique_ptr<FBRef> Fire;   // created by InitServices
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

  // Start-up chain.
  void Awake() override;
  void LoadCheckGDPr();
  void InitStartingGDPRSettings();
  void GDPRDone();
  void InitServices();
  void BeginAttribution();
  void SetupAds();
  void DelayedLoadAdsAttempt();
  void LoadData();
  void DestroyAds();
  void RemovedAds();
  void CloseProcessing();
  void TryAds() {}
  void LocalizeMisc() {}

  // The device mode for a camera aspect (width / height), compared in double precision.
  enum class DeviceFrame { Tablet, PhoneOld, AndroidPhoneNew };
  static const char* DeviceModeFor(float aspect, DeviceFrame* frame = nullptr);

  // Application events and play time.
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void LogSecondsPlayed();

  // Locks.
  void TransitionLock();
  void Unlock();
  void VibrationLock();
  void VibrationUnlock();

  // Purchase listener: forwarded to StoreCore after closing the processing overlay.
  void OnInitialized(plk::PurchaseService& store) override;
  void OnInitializeFailed(plk::InitializationFailureReason reason) override;
  plk::PurchaseProcessingResult ProcessPurchase(const plk::PurchaseEventArgs& purchase) override;
  void OnPurchaseFailed(const plk::Product& product, plk::PurchaseFailureReason reason) override;

  // Level lifecycle (CoreLevel.cpp).
  World* MakeWorld(bool snap, bool keepLevel, int32_t debugID, bool debugBoss);
  std::string GetWorldPath(int32_t debugID, bool debugBoss);
  void ShowStartScreen(bool isFirst = false);
  void StartScreenClosed();
  // The stage-to-stage transition, run as scheduled calls.
  void NextLevel();
  void FinishBowl();
  void KillPreviousWorld();
  void LevelReady();
  void RoundComplete();
  void PostInterstitial(bool keepLevel, bool gotAnotherBall, bool isMiddleAd);
  void CheckAskRate();
  void AskRate();
  void DebugLoad(int32_t id, bool isBoss);
  // Builds the stage at `path` in place of the one in play, as stage `location` (0-2) of its
  // level, and drops its ball: the stage tools' and the harness's way into one stage.
  void PlayStagePath(const std::string& path, int32_t location);
  void DebugPickChest();
  bool GetIsOldLevel(const std::string& path) const;
  void BeginLevel();
  // Ball flow (CoreBalls.cpp).
  void SendBall(bool gotAnotherBall);
  void ExtraBallSign();
  void SplitBall(Ball* ball, Doubler* gate);
  void FireScored(Ball* ball);
  void LostBall();
  void CheckFireComplete(bool forced);
  void ForcedFireComplete();
  void BeginForceEndTimer();
  int32_t CheckBalls() const;
  void KillBalls();
  void FireTextSpam(Ball* ball);
  void FireCoin(plk::GameObject* start, plk::GameObject* end, bool randomX);
  void UpdateCoins();
  void ResetBallType();
  void AddKey();
  void CheckHasKeys();
  // Button commands (CoreButtons.cpp).
  void ButtonClick(const std::string& command, ButtonCore* source = nullptr);
  void ButtonDown(const std::string&, ButtonCore*) {}
  void ButtonUp(const std::string&, ButtonCore*) {}
  // Reward grants (CoreRewards.cpp): the answer to every rewarded ad, by reward type.
  void GiveReward(const std::string& type, bool gotReward);
  void TriggerDoubleMultipliers();
  void FinishAdLock();
  void NewBallClosed();

  // Resource paths of the level last built and of the last five, oldest first.
  const std::string& savedLevel() const { return savedOldLevel; }
  const std::vector<std::string>& lastLevels() const { return previousLevels; }

 private:
  size_t SettledBalls() const;

  plk::Handle<Ball> sentBall;  // the ball the next extra-ball sign attaches to
  // The leading entries of `balls` out of play for good (scored or destroyed): counts start
  // after them, so that each score among thousands of balls does not walk them all again.
  mutable size_t settledBalls = 0;
  mutable plk::ObjectId settledLast;  // the entry before the cursor: a new list starts again
  mutable bool settledAnyScored = false;
  std::string savedOldLevel;
  std::vector<std::string> previousLevels = std::vector<std::string>(5);
  int32_t textSpamLoc = 0;
};
