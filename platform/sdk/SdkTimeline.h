#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace plk {

// The deferred work of a simulated SDK. Calls are queued by request methods and run only inside
// Run(), in due-time order; a call queued while Run() is working waits for the next Run(), so a
// callback can never re-enter the code that asked for it, even with a zero delay.
class SdkTimeline {
 public:
  using Call = std::function<void()>;

  // Due at Now() + delaySeconds: the clock of the last Run(), not wall time.
  void After(double delaySeconds, Call call);
  void Run(double nowSeconds);
  double Now() const { return now_; }
  size_t Pending() const { return entries_.size(); }
  // Drops every pending call and winds the clock back to 0.
  void Reset();

 private:
  struct Entry {
    double due;
    uint64_t seq;
    Call call;
  };
  std::vector<Entry> entries_;
  uint64_t nextSeq_ = 0;
  double now_ = 0;
};

}  // namespace plk
