/*
 * Keeps listeners, numbered revenue subscribers and the event history, and hands events out at
 * once or through the timeline. Emit records an event before its handlers run, so requests a
 * handler makes follow that event in the history. Post queues a call to Emit.
 */
#include "platform/sdk/AdEventBus.h"

#include <algorithm>

namespace plk {

void AdEventBus::AddListener(AdListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void AdEventBus::RemoveListener(AdListener* listener) {
  std::erase(listeners_, listener);
}

int AdEventBus::Subscribe(std::function<void(const ImpressionData&)> onImpression) {
  subscribers_.emplace_back(nextSubscription_, std::move(onImpression));
  return nextSubscription_++;
}

void AdEventBus::Unsubscribe(int subscriptionId) {
  std::erase_if(subscribers_, [&](const auto& s) { return s.first == subscriptionId; });
}

void AdEventBus::Note(std::string what, const std::string& adUnitId, std::string detail) {
  // Dropping the oldest record before adding one keeps the history within kHistoryMax.
  if (history_.size() >= kHistoryMax) history_.pop_front();
  history_.push_back({timeline_.Now(), std::move(what), adUnitId, std::move(detail)});
}

void AdEventBus::Emit(const char* what, const std::string& adUnitId, const std::string& detail,
                      const std::function<void(AdListener&)>& call) {
  Note(what, adUnitId, detail);
  // Handlers may change listeners_ during the walk, so it goes over a copy; a listener added
  // meanwhile first hears the next event.
  const std::vector<AdListener*> snapshot = listeners_;
  for (AdListener* l : snapshot)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

void AdEventBus::Post(const char* what, const std::string& adUnitId, const std::string& detail,
                      std::function<void(AdListener&)> call) {
  // The pointer what is captured as it is and must stay valid until delivery, as a string literal
  // does; the strings are copied.
  timeline_.After(
      0, [this, what, adUnitId, detail, call = std::move(call)] { Emit(what, adUnitId, detail, call); });
}

void AdEventBus::EmitImpression(const ImpressionData& data) {
  Emit("impression tracked", data.adUnitId, data.networkName,
       [&](AdListener& l) { l.OnImpressionTracked(data.adUnitId, data); });
  const auto snapshot = subscribers_;
  for (const auto& s : snapshot)
    if (std::any_of(subscribers_.begin(), subscribers_.end(),
                    [&](const auto& live) { return live.first == s.first; }))
      s.second(data);
}

void AdEventBus::Reset() {
  // nextSubscription_ keeps counting, so an id from before the reset cannot remove a later
  // subscription.
  listeners_.clear();
  subscribers_.clear();
  history_.clear();
}

}  // namespace plk
