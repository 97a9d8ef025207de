#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "remoteconfig/Constants.h"
#include "remoteconfig/Fetcher.h"
#include "remoteconfig/Settings.h"

namespace NBSDK {

// The launch sequence: restores the dynamic variables, then brings them up to date from the
// configuration service before the first scene starts.
class Config {
 public:
  static constexpr const char* FIRST_TIME_SAVE_ID = "NBSDK_FIRST_TIME";
  static constexpr const char* FIRST_TIME_ID_KEY = "firstTimeId";

  static inline bool isSetup = false;
  static inline std::string advertisingID;
  // The extra "ua" pair sent when the platform has no advertising identifier; empty otherwise.
  static inline std::string userAgent;
  static inline int32_t _COHORT_ID = 0;
  static inline std::string attributionPrefix = "888";
  static inline std::string firstTimeId;
  static inline std::string everyTimeId;
  static inline Settings settings;

  // What the launch needs from the application: the window's pump, run about once a frame
  // while it waits, and how long it may wait. With `done` set the launch does not hold the
  // thread (a browser page cannot): OnGameLaunch returns at once, the same requests are answered
  // from the frame loop, and `done` runs once both answers are handled.
  struct LaunchOptions {
    std::function<void()> pump;
    std::function<void()> done;
    double attemptTimeoutSeconds = Constants::ATTEMPT_TIMEOUT_SECONDS;
    double waitCapSeconds = Constants::LAUNCH_WAIT_CAP_SECONDS;  // both requests, every attempt
  };
  static void SetLaunchOptions(LaunchOptions options);

  // Once per process, before the first scene; returns when both answers are handled (or the
  // wait cap has passed, which counts as no network), or at once with LaunchOptions::done.
  static void OnGameLaunch();
  static void OnAdvertisingIDReceived(const std::string& advertisingId, bool trackingEnabled,
                                      const std::string& errorMessage);
  static void OnServerResponseForFirstTime(const Fetcher::Response& response);
  static void OnServerResponseForEverytime(const Fetcher::Response& response);

  static int32_t COHORT_ID() { return _COHORT_ID; }
  // Deletes every key of the preference store, the game's own included.
  static void ResetAll();
  // The state of a process that has not launched yet; for tests.
  static void Reset();

 private:
  static void JoinCohort();
  static void FinishLaunch();
  static std::string RequestUrl(const std::string& format, const std::string& appId,
                                const std::string& deviceId);
};

}  // namespace NBSDK
