/*
 * Holds delayed calls and runs those that are due, earliest first and in queue order on a tie.
 */
#include "platform/sdk/SdkTimeline.h"

#include <cassert>

namespace plk {

void SdkTimeline::After(double delaySeconds, Call call) {
  assert(delaySeconds >= 0 && "SDK calls cannot be scheduled in the past");
  // Counts from the last Run: after Run(10), a delay of 0.6 is due at 10.6.
  entries_.push_back({now_ + delaySeconds, nextSeq_++, std::move(call)});
}

void SdkTimeline::Run(double nowSeconds) {
  assert(nowSeconds >= now_ && "the SDK clock must never run backwards");
  now_ = nowSeconds;
  // Calls queued during this Run wait for the next, even with zero delay, so a call that requeues
  // itself cannot loop forever.
  const uint64_t queuedBefore = nextSeq_;
  for (;;) {
    // Re-scan each time: a call may queue or drop other calls (Reset from a callback included).
    size_t best = entries_.size();
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.due > now_ || e.seq >= queuedBefore) continue;
      if (best == entries_.size() || e.due < entries_[best].due ||
          (e.due == entries_[best].due && e.seq < entries_[best].seq))
        best = i;
    }
    if (best == entries_.size()) return;
    // Taken out before it runs, because the call may change entries_.
    Call call = std::move(entries_[best].call);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(best));
    call();
  }
}

// nextSeq_ keeps counting, so calls queued after a Reset inside Run still wait.
void SdkTimeline::Reset() {
  entries_.clear();
  now_ = 0;
}

}  // namespace plk
