#pragma once
#include <string>

#include "platform/sdk/EventJournal.h"

namespace plk {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);

// Stand-in for the analytics service: progression and design events, sent only once initialised.
// Every accepted event becomes one JSON line of "analytics_events.jsonl" in the data folder.
// Ids follow the service's rules (1 to 5 parts split by ':', each 1 to 64 characters of letters,
// digits, spaces and -_.()!?); an event that breaks them is dropped with a warning, as the service does.
class AnalyticsSdk {
 public:
  AnalyticsSdk() : journal_("analytics_events.jsonl") {}

  void SetDataFolder(const std::string& folder) { journal_.SetFolder(folder); }
  // Only stamps the events with the game clock; the service answers nothing.
  void Update(double nowSeconds) { now_ = nowSeconds; }
  void Reset();

  // Keys are build settings; neither is ever logged or written.
  void Initialize(const std::string& gameKey, const std::string& secretKey);
  bool IsInitialized() const { return initialized_; }

  void AddProgressionEvent(ProgressionStatus status, const std::string& progression);
  void AddDesignEvent(const std::string& eventId);
  void AddDesignEvent(const std::string& eventId, double value);

  const std::deque<std::string>& Events() const { return journal_.Lines(); }
  std::string DumpJson() const;  // {"initialized":..., "events":[...]}

  static bool IsValidEventId(const std::string& id, int maxParts);

 private:
  bool Accept(const char* kind, const std::string& id, int maxParts);

  EventJournal journal_;
  bool initialized_ = false;
  double now_ = 0;
};

}  // namespace plk
