#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/CoreApi.h"
#include "common/gv.h"
#include "platform/sdk/PurchaseService.h"

class TJ;
class FBRef;

// The game controller: one component on the main camera of the game scene. It holds every
// screen, popup and service of the scene, runs the start-up chain and reacts to the application
// and to the purchase service. Its work is split by concern: CoreStartup.cpp (start-up, app
// events, locks, purchase listener), CoreLevel.cpp (level lifecycle), CoreBalls.cpp (ball
// flow), CoreButtons.cpp (button commands), CoreRewards.cpp (reward grants).
class Core : public CoreApi, public plk::PurchaseListener {
 public:
  Core();
  ~Core() override;

  std::unique_ptr<TJ> TJRef;     // created by BeginAttribution
  std::unique_ptr<FBRef> Fire;   // created by InitServices

  // Start-up chain.
  void Awake() override;
  void LoadCheckGDPr();
  void InitStartingGDPRSettings();
  void ConsentChanged() override;
  void StartLanguage();
  void GDPRDone() override;
  void InitServices();
  void BeginAttribution();
  void SetupAds() override;
  void DelayedLoadAdsAttempt();
  void LoadData();
  void DestroyAds();
  void RemovedAds() override;
  void CloseProcessing() override;
  void TryAds() {}
  void LocalizeMisc() {}

  // The device mode for a camera aspect (width / height), compared in double precision.
  enum class DeviceFrame { Tablet, PhoneOld, AndroidPhoneNew };
  static const char* DeviceModeFor(float aspect, DeviceFrame* frame = nullptr);

  // Application events and play time.
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void LogSecondsPlayed() override;

  // Locks.
  void TransitionLock();
  void Unlock();
  void VibrationLock() override;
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
  void StartScreenClosed() override;
  // The stage-to-stage transition, run as scheduled calls.
  void NextLevel();
  void FinishBowl();
  void KillPreviousWorld();
  void LevelReady();
  void RoundComplete();
  void PostInterstitial(bool keepLevel, bool gotAnotherBall, bool isMiddleAd) override;
  void CheckAskRate() override;
  void AskRate();
  void DebugLoad(int32_t id, bool isBoss) override;
  // Builds the stage at `path` in place of the one in play, as stage `location` (0-2) of its
  // level, and drops its ball: the stage tools' and the harness's way into one stage.
  void PlayStagePath(const std::string& path, int32_t location);
  void DebugPickChest();
  bool GetIsOldLevel(const std::string& path) const;
  void BeginLevel();
  // Ball flow (CoreBalls.cpp).
  void SendBall(bool gotAnotherBall) override;
  void ExtraBallSign();
  void SplitBall(Ball* ball, Doubler* gate) override;
  void FireScored(Ball* ball) override;
  void LostBall() override;
  void CheckFireComplete(bool forced);
  void ForcedFireComplete();
  void BeginForceEndTimer();
  int32_t CheckBalls() const;
  void KillBalls() override;
  void FireTextSpam(Ball* ball);
  void FireCoin(plk::GameObject* start, plk::GameObject* end, bool randomX) override;
  void UpdateCoins() override;
  void ResetBallType();
  void AddKey() override;
  void CheckHasKeys() override;
  // Button commands (CoreButtons.cpp).
  void ButtonClick(const std::string& command, ButtonCore* source = nullptr) override;
  // Has every screen register the commands its buttons send (again: a registration replaces).
  static void RegisterButtonCommands();
  // Reward grants (CoreRewards.cpp): the answer to every rewarded ad, by reward type.
  void GiveReward(const std::string& type, bool gotReward) override;
  void TriggerDoubleMultipliers();
  void FinishAdLock() override;
  void NewBallClosed();

  // Reaching across the feature folders (CoreReach.cpp).
  void ShakeCamera() override;
  bool StartScreenShown() const override;
  void LeanStage(float degrees) override;
  bool GoalLabelBottom(plk::Vec2 screen, float& bottom) const override;
  void ToggleStartScreen(bool on) override;
  void ToggleTouch(bool on) override;
  // Holds the play clock (platform/Time.h) while nothing of the stage can be played; once a
  // frame before the scene ticks, and at once when the start screen or the steering switches.
  void FollowPlayHold();
  void ToggleMeter(bool on) override;
  void ToggleBallsMenuBtn(bool on) override;
  plk::GameObject* BallsMenuButtonBase() const override;
  void KillStartScreenPulse() override;
  void ToggleNeedGold(bool on) override;
  void ToggleMaxOverlay(bool on) override;
  void ToggleRemoveAdsBar(bool on) override;
  void OpenProcessing() override;
  void CloseRemoveAdsPopup() override;
  bool OutOfBallsShown() const override;
  bool ConsentShown() const override;
  bool RewardScreenShown() const override;
  // The meter with its gold and the ball-collection button stay out from under the reward screens.
  void LateUpdate() override;
  bool RewardAvailable() const override;
  void ShowInterstitial(bool isRetryInterstitial, bool isMiddleAd) override;
  std::string PriceOfItem(const std::string& productId) const override;
  bool IsBossStage() const override;
  void HideStage() override;
  void OpenBowl(const std::string& mode) override;
  void CloseBowl() override;
  void LogEvent(const std::string& name, float value) override;
  void ReportPurchase(const plk::PurchaseEventArgs& purchase) override;
  TJ* Attribution() const override;
  void ShowReward(const std::string& type) override;
  void UpdateMeter(bool bounceTxt) override;

  // Resource paths of the level last built and of the last five, oldest first.
  const std::string& savedLevel() const { return savedOldLevel; }
  const std::vector<std::string>& lastLevels() const { return previousLevels; }

 private:
  size_t SettledBalls() const;

  plk::Handle<Ball> sentBall;  // the ball the next extra-ball sign attaches to
  // The leading entries of `balls` out of play for good (scored or destroyed): counts start
  // after them, so that each score among thousands of balls does not walk them all again.
  mutable size_t settledBalls_ = 0;
  mutable plk::ObjectId settledLast_;  // the entry before the cursor: a new list starts again
  mutable bool settledAnyScored_ = false;
  std::string savedOldLevel;
  std::vector<std::string> previousLevels = std::vector<std::string>(5);
  int32_t textSpamLoc = 0;
};

// The controller itself, for the game folder that built it.
inline Core* GameCore() { return static_cast<Core*>(gv::core); }
