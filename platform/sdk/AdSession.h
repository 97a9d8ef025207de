#pragma once
#include <optional>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace plk {

// One full-screen ad on screen: its own clock (paused while the viewer is asked whether to close
// early), its close button and, for a rewarded ad, the countdown to the reward.
class AdSession {
 public:
  // autoCloseAfter: played seconds after which the simulated viewer closes it; none waits for a person.
  AdSession(AdFormat format, std::string adUnitId, std::string networkName, AdCreative creative,
            double startSeconds, double durationSeconds, double closeDelaySeconds,
            std::optional<double> autoCloseAfter);

  AdFormat Format() const { return format_; }
  const std::string& AdUnitId() const { return adUnitId_; }
  double Played(double now) const;
  bool RewardEarned() const { return rewardEarned_; }
  bool RewardDue(double now) const;
  void MarkRewarded() { rewardEarned_ = true; }
  // Interstitial: after the close delay. Rewarded: always, though closing before the reward asks first.
  bool CloseEnabled(double now) const;
  bool AutoCloseDue(double now) const;
  bool Asking() const { return askedAt_.has_value(); }
  void AskToClose(double now);
  void Resume(double now);
  AdScreen Snapshot(double now) const;

 private:
  AdFormat format_;
  std::string adUnitId_;
  std::string networkName_;
  AdCreative creative_;
  double start_;
  double duration_;
  double closeDelay_;
  std::optional<double> autoCloseAfter_;
  double pausedTotal_ = 0;
  std::optional<double> askedAt_;
  bool rewardEarned_ = false;
};

}  // namespace plk
