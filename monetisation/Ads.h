#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"

// The ad placement policy: when an interstitial may be shown (the interval since the last ad, the
// first-level rule, the first-opening rule, remove-ads), which rewarded unit to show, keeping both
// rewarded units loaded, and handing every outcome back to the controller.
class Ads : public plk::Component {
 public:
  // The local clock in whole milliseconds, like a date-time's ticks: differences of two readings
  // are exact, so an interval of 35.0 s compares as 35.0 s.
  using LocalMs = int64_t;
  static constexpr LocalMs kEarliest = INT64_MIN / 2;  // the earliest date: any interval passes

  std::string APP_KEY, APP_KEY_IOS;  // build settings; the policy does not use them
  LocalMs startTime = kEarliest;
  bool gotReward = false;
  bool rewardActive = false;
  std::string rewardType = "continue";
  bool wasSetup = false;
  bool didSetupBanner = false;
  bool hasAddedInitSeconds = false;

  static inline bool isRetryInterstitial = false;
  static inline bool isMiddleAd = false;
  static inline int32_t levelsPassedSinceAd = 1;
  static inline bool firstTimeOpened = false;

  void Setup();
  void ShowInterstitial(bool isRetryInterstitial, bool isMiddleAd);
  void ShowReward(const std::string& type);
  bool GetRewardAvailable() const;
  bool GetInterstitialAvailable(bool tryLoad) const;
  void TryRewardLoad();
  void ContinueShow();
  void ForceLoadInterstitialReward();
  void FirstBannerLoad();
  void KillBanner();
  void ShowBanner() {}
  void TryBannerLoad() {}
  void SetTime();
  void InterstitialAdClosedEvent();
  void RewardedVideoAdClosedEvent();

  // The local clock the policy reads; tests and the harness may replace it.
  static inline std::function<LocalMs()> clock;
  static LocalMs Now();
  static void Reset();  // statics back to their launch values; for tests

 private:
  static constexpr double kAdLockSeconds = 0.5;
  void ScheduleFinishAdLock();
};
