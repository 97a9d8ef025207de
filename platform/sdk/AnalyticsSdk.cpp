/*
 * Checks game events and records each accepted one as a JSON line in journal_. Both kinds of event
 * pass through Accept, which drops them until Initialize has succeeded and whenever the id is
 * malformed. Lines are stamped with the time of the last Update, so Update should run before the
 * events of a frame are added.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace plk {

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "start";
}

void AnalyticsSdk::Reset() {
  // After this, events are dropped again until the next Initialize.
  journal_.Reset();
  initialized_ = false;
  now_ = 0;
}

void AnalyticsSdk::Initialize(const std::string& gameKey, const std::string& secretKey) {
  if (initialized_) {
    Log::Warning("Analytics: already initialised");
    return;
  }
  if (gameKey.empty() || secretKey.empty()) {
    Log::Error("Analytics: initialisation refused, the game key or secret key is missing");
    return;
  }
  initialized_ = true;
}

// One pass counts the parts and the length of the current one. With maxParts 3,
// "world:level:phase" ends at 3 and passes, while a third colon would make 4 and fail.
bool AnalyticsSdk::IsValidEventId(const std::string& id, int maxParts) {
  int parts = 1;
  size_t partLength = 0;
  for (char c : id) {
    if (c == ':') {
      // A zero length at a colon means an empty part, as in ":a" or "a::b".
      if (partLength == 0 || ++parts > maxParts) return false;
      partLength = 0;
      continue;
    }
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_' ||
                         c == '.' || c == '(' || c == ')' || c == '!' || c == '?';
    if (!allowed || ++partLength > 64) return false;
  }
  // No colon follows the last part, so it is checked here; this also refuses "" and "level:".
  return partLength > 0;
}

bool AnalyticsSdk::Accept(const char* kind, const std::string& id, int maxParts) {
  if (!initialized_) {
    Log::Warning(std::string("Analytics: ") + kind + " event before initialisation dropped: " + id);
    return false;
  }
  if (!IsValidEventId(id, maxParts)) {
    Log::Warning(std::string("Analytics: ") + kind + " event with an invalid id dropped: " + id);
    return false;
  }
  return true;
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
  // A progression names up to three levels (world:level:phase).
  if (!Accept("progression", progression, 3)) return;
  nlohmann::ordered_json line = {{"t", now_},
                                 {"type", "progression"},
                                 {"status", ProgressionStatusName(status)},
                                 {"progression", progression}};
  journal_.Append(line.dump());
}

void AnalyticsSdk::AddDesignEvent(const std::string& eventId) {
  if (!Accept("design", eventId, 5)) return;
  nlohmann::ordered_json line = {{"t", now_}, {"type", "design"}, {"event", eventId}};
  journal_.Append(line.dump());
}

void AnalyticsSdk::AddDesignEvent(const std::string& eventId, double value) {
  if (!Accept("design", eventId, 5)) return;
  // JSON has no NaN or infinity; the library would write null in their place.
  if (!std::isfinite(value)) {
    Log::Warning("Analytics: design event with a non-finite value dropped: " + eventId);
    return;
  }
  nlohmann::ordered_json line = {{"t", now_}, {"type", "design"}, {"event", eventId}, {"value", value}};
  journal_.Append(line.dump());
}

std::string AnalyticsSdk::DumpJson() const {
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  // Parsing each stored line nests it as an object instead of a quoted string.
  for (const std::string& l : journal_.Lines()) events.push_back(nlohmann::ordered_json::parse(l));
  return nlohmann::ordered_json{{"initialized", initialized_}, {"events", events}}.dump();
}

}  // namespace plk
