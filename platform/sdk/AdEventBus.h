#pragma once
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/AdTypes.h"
#include "platform/sdk/SdkTimeline.h"

namespace plk {

// How the ad SDK tells the game: its listeners, the revenue subscribers, and a bounded record of
// every request made and event delivered, which the harness dumps. Delivery is safe against
// listeners added or removed by a handler: only those still registered hear the event.
class AdEventBus {
 public:
  struct Record {
    double t;
    std::string what;  // "request ..." for calls made, otherwise the event delivered
    std::string adUnitId;
    std::string detail;
  };

  explicit AdEventBus(SdkTimeline& timeline) : timeline_(timeline) {}

  // Listeners must outlive their registration; adding one twice keeps one registration.
  void AddListener(AdListener* listener);
  void RemoveListener(AdListener* listener);
  int Subscribe(std::function<void(const ImpressionData&)> onImpression);
  void Unsubscribe(int subscriptionId);

  void Note(std::string what, const std::string& adUnitId, std::string detail = "");
  Record& Last() { return history_.back(); }
  // Delivers now: only from inside the SDK's Update.
  void Emit(const char* what, const std::string& adUnitId, const std::string& detail,
            const std::function<void(AdListener&)>& call);
  // Delivers at the next Update.
  void Post(const char* what, const std::string& adUnitId, const std::string& detail,
            std::function<void(AdListener&)> call);
  // To the listeners, then to the revenue subscribers.
  void EmitImpression(const ImpressionData& data);

  const std::deque<Record>& History() const { return history_; }
  void Reset();

  static constexpr size_t kHistoryMax = 4000;  // oldest records are dropped past this

 private:
  SdkTimeline& timeline_;
  std::vector<AdListener*> listeners_;
  std::vector<std::pair<int, std::function<void(const ImpressionData&)>>> subscribers_;
  int nextSubscription_ = 1;
  std::deque<Record> history_;
};

}  // namespace plk
