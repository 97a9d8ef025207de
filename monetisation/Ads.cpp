/*
 * Decides when interstitial, rewarded and banner ads may run and passes the requests to the ad
 * manager, reading availability from its event half. startTime marks the beginning of the current
 * interstitial interval and moves forward when an ad is shown or closed. A rewarded ad spans two
 * calls: ShowReward records the type and clears gotReward, and the closed event reports both to
 * the core. Without a core or manager, ad requests do nothing.
 */
#include "monetisation/Ads.h"

#include <cmath>

#include "common/CoreApi.h"
#include "common/CoreTuning.h"
#include "common/gv.h"
#include "common/pd.h"
#include "monetisation/NimboAdEventManager.h"
#include "monetisation/NimboAdManager.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"

namespace {
NimboAdManager* Manager() {
  return gv::core ? gv::core->nimboAdManager : nullptr;
}
// The wrapper's event half, whose availability flags the policy reads and clears.
NimboAdEventManager* Events() {
  NimboAdManager* m = Manager();
  return m ? m->adEvent : nullptr;
}
void AppendDebug(const std::string& text) {
  if (gv::core && gv::core->debugTxt) gv::core->debugTxt->text += text;
}
// Remove-ads owned; before the record is loaded nothing is owned.
bool NoAds() {
  return pd::saveData && gv::isNoAds();
}
const char* Bool(bool b) {
  return b ? "True" : "False";
}
}  // namespace

Ads::LocalMs Ads::Now() {
  if (clock) return clock();
  // LocalNow is in seconds; 12.3456 becomes 12346 ms.
  return static_cast<LocalMs>(std::llround(plk::Time::LocalNow() * 1000.0));
}

void Ads::Reset() {
  isRetryInterstitial = false;
  isMiddleAd = false;
  levelsPassedSinceAd = 1;
  firstTimeOpened = false;
  clock = nullptr;
}

void Ads::Setup() {
  wasSetup = true;
  startTime = Now();
  ContinueShow();
}

void Ads::SetTime() {
  startTime = Now();
}

void Ads::ShowInterstitial(bool retry, bool middle) {
  LocalMs now = Now();
  // From the earliest date every interval passes; saturate rather than overflow.
  double elapsed = startTime == kEarliest ? 1e18 : static_cast<double>(now - startTime) / 1000.0;
  isRetryInterstitial = retry;
  isMiddleAd = middle;
  const FBRef& tuning = CoreTuning::Get();
  // Level 1 gets no interstitial unless the tuning value is non-zero; the same value decides when
  // no save is loaded.
  const bool levelAllowed =
      (pd::saveData && pd::saveData->currentLevel != 1) || tuning.interstitial_after_first_level != 0;
  // A one-time credit of 999 seconds lets an early opportunity pass the interval: 5 seconds
  // elapsed count as 1004. The credit is used up here even if a later condition blocks the ad.
  if (tuning.open_game_ad_wait == 0 && !hasAddedInitSeconds) {
    hasAddedInitSeconds = true;
    elapsed += 999;
  }
  // An opportunity that comes while another ad covers the game (the stage under the present
  // popup ran on while its ad played) passes, as if the interval had not passed.
  if (levelAllowed && elapsed >= tuning.ad_frequency_seconds && !NoAds() &&
      !NimboAdManager::FullScreenAdShowing()) {
    // The interval restarts at the show and again at the close, so time spent watching does not
    // count towards the next ad.
    startTime = now;
    firstTimeOpened = false;
    levelsPassedSinceAd = 1;
    if (gv::core) gv::core->LogEvent("InterstitialWatched", -1);
    gv::adLock = true;
    if (NimboAdManager* m = Manager()) m->ShowInterstitial();
    if (NimboAdEventManager* e = Events()) e->interstitialAvailable = false;
  }
  // Runs whether or not an ad was shown, so the flow after an opportunity continues either way.
  if (gv::core) gv::core->PostInterstitial(isRetryInterstitial, false, isMiddleAd);
}

// The reward state is set before the manager check, so an earlier ad's result cannot carry over.
void Ads::ShowReward(const std::string& type) {
  rewardActive = true;
  gotReward = false;
  rewardType = type;
  NimboAdManager* m = Manager();
  NimboAdEventManager* e = Events();
  if (!m || !e) return;
  AppendDebug(std::string("\nTRY: ") + Bool(e->rewardVideoAvailable) + " " + Bool(e->rewardVideoAvailable2));
  // The first slot is preferred. While one slot's video is shown, the other is loaded if it is
  // empty, so that a next request can find one ready.
  if (e->rewardVideoAvailable) {
    m->ShowRewardedVideo();
    if (!e->rewardVideoAvailable2) m->LoadRewardedVideo2();
  } else {
    m->ShowRewardedVideo2();
    if (!e->rewardVideoAvailable) m->LoadRewardedVideo();
  }
}

bool Ads::GetRewardAvailable() const {
  const NimboAdEventManager* e = Events();
  return e && (e->rewardVideoAvailable || e->rewardVideoAvailable2);
}

bool Ads::GetInterstitialAvailable(bool) const {
  const NimboAdEventManager* e = Events();
  return e && e->interstitialAvailable;
}

// Starts at most one load per call, the first slot before the second; with both filled it does
// nothing.
void Ads::TryRewardLoad() {
  NimboAdManager* m = Manager();
  NimboAdEventManager* e = Events();
  if (!m || !e) return;
  if (e->rewardVideoAvailable) {
    if (e->rewardVideoAvailable2) return;
    AppendDebug("\nSTART REWARD LOAD 2b");
    m->LoadRewardedVideo2();
  } else {
    AppendDebug("\nSTART REWARD LOAD 1b");
    m->LoadRewardedVideo();
  }
}

void Ads::ContinueShow() {
  if (NimboAdManager* m = Manager()) m->LoadInterstitial();
}

void Ads::ForceLoadInterstitialReward() {
  if (NimboAdManager* m = Manager()) m->LoadInterstitial();
}

void Ads::FirstBannerLoad() {
  // didSetupBanner limits creation to one request. The remove-ads check comes first and leaves
  // that flag untouched.
  if (NoAds() || didSetupBanner) return;
  didSetupBanner = true;
  if (NimboAdManager* m = Manager()) m->CreateBanner();
}

void Ads::KillBanner() {
  if (NimboAdManager* m = Manager()) m->DestroyBanner();
}

void Ads::ScheduleFinishAdLock() {
  // The callback holds the core it was scheduled on, not whatever gv::core points to when the
  // delay ends.
  if (CoreApi* core = gv::core) core->Invoke("FinishAdLock", kAdLockSeconds, [core] { core->FinishAdLock(); });
}

void Ads::InterstitialAdClosedEvent() {
  startTime = Now();
  ScheduleFinishAdLock();
}

void Ads::RewardedVideoAdClosedEvent() {
  // An unearned reward leaves the interstitial interval running, as does any tuning value other
  // than 1. GiveReward is still called with false, so the core hears of both outcomes.
  if (gotReward && CoreTuning::Get().reward_resets_timer == 1) startTime = Now();
  ScheduleFinishAdLock();
  if (gv::core) gv::core->GiveReward(rewardType, gotReward);
}
