/*
 * Keeps the clock of one full-screen ad and derives from it when the reward, the close button and
 * the automatic close fall due. It runs no timer: callers pass the current time, Played turns it
 * into seconds watched, and the other queries compare that with their limits. All times must come
 * from the same clock as startSeconds.
 */
#include "platform/sdk/AdSession.h"

#include <algorithm>

namespace plk {

AdSession::AdSession(AdFormat format, std::string adUnitId, std::string networkName, AdCreative creative,
                     double startSeconds, double durationSeconds, double closeDelaySeconds,
                     std::optional<double> autoCloseAfter)
    : format_(format),
      adUnitId_(std::move(adUnitId)),
      networkName_(std::move(networkName)),
      creative_(std::move(creative)),
      start_(startSeconds),
      duration_(durationSeconds),
      closeDelay_(closeDelaySeconds),
      autoCloseAfter_(autoCloseAfter) {}

double AdSession::Played(double now) const {
  const double until = askedAt_ ? *askedAt_ : now;
  return std::max(0.0, until - start_ - pausedTotal_);
}

bool AdSession::RewardDue(double now) const {
  return format_ == AdFormat::Rewarded && !rewardEarned_ && Played(now) >= duration_;
}

bool AdSession::CloseEnabled(double now) const {
  return format_ == AdFormat::Rewarded || Played(now) >= closeDelay_;
}

bool AdSession::AutoCloseDue(double now) const {
  return autoCloseAfter_ && Played(now) >= *autoCloseAfter_;
}

void AdSession::AskToClose(double now) {
  // A repeated request keeps the first time; otherwise the seconds between would count as played.
  if (!askedAt_) askedAt_ = now;
}

void AdSession::Resume(double now) {
  if (!askedAt_) return;
  // Started at 10, asked at 14, resumed at 20: pausedTotal_ becomes 6, so at 21 Played gives 21 -
  // 10 - 6 = 5.
  pausedTotal_ += now - *askedAt_;
  askedAt_.reset();
}

AdScreen AdSession::Snapshot(double now) const {
  AdScreen s;
  s.showing = true;
  s.format = format_;
  s.adUnitId = adUnitId_;
  s.networkName = networkName_;
  s.creative = creative_;
  s.elapsedSeconds = Played(now);
  if (format_ == AdFormat::Rewarded) {
    s.durationSeconds = duration_;
    s.remainingSeconds = std::max(0.0, duration_ - s.elapsedSeconds);
  }
  s.closeEnabled = CloseEnabled(now);
  s.closeEnabledInSeconds = s.closeEnabled ? 0 : closeDelay_ - s.elapsedSeconds;
  s.askingToCloseEarly = Asking();
  s.rewardEarned = rewardEarned_;
  return s;
}

}  // namespace plk
