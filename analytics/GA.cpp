/*
 * Turns moments in play into analytics events whose names join a label and numbers with colons.
 * Level start, complete, fail, replay and custom events also go to attribution through Mirror; the
 * star result and the set start go to analytics alone. While gv::GAOK is false the Log methods
 * return first, so no log line or mirrored event appears either.
 */
#include "analytics/GA.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "analytics/TJ.h"
#include "common/CoreApi.h"
#include "common/Services.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/Log.h"

namespace {
// Drops the event quietly when there is no core or no attribution object. Custom2 then makes its
// own consent check, and sends the bare name for -1.
void Mirror(const std::string& name, int value) {
  if (TJ* tj = gv::core ? gv::core->Attribution() : nullptr) tj->Custom2(name, value);
}

void Progression(plk::ProgressionStatus status, const char* logPrefix, const char* mirror, int id) {
  if (!gv::GAOK) return;
  plk::Log::Message(logPrefix + std::to_string(id));
  Services::sdk().analytics.AddProgressionEvent(status, "Level " + std::to_string(id));
  Mirror(mirror, id);
}
}  // namespace

std::string GA::ValueText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

void GA::LogLevelStart(int id) {
  Progression(plk::ProgressionStatus::Start, "== LEVEL START: ", "LevelStart", id);
}
void GA::LogLevelComplete(int id) {
  Progression(plk::ProgressionStatus::Complete, "== LEVEL COMPLETE: ", "LevelComplete", id);
}
void GA::LogLevelFail(int id) {
  Progression(plk::ProgressionStatus::Fail, "== LEVEL FAIL: ", "LevelFail", id);
}

void GA::LogLevelComplete2(int id, int stars) {
  if (!gv::GAOK) return;
  Services::sdk().analytics.AddDesignEvent("Level Complete 2:" + std::to_string(id) + ":" +
                                           std::to_string(stars));
}

void GA::LogLevelReplayed(int id) {
  if (!gv::GAOK) return;
  Services::sdk().analytics.AddDesignEvent("Level Replayed:" + std::to_string(id));
  Mirror("LevelReplayed", id);
}

void GA::LogSetStarted(int setID) {
  if (!gv::GAOK) return;
  // Runs before secondsPlayedGame is read, so any change it makes to that total is in the value
  // sent.
  if (gv::core) gv::core->LogSecondsPlayed();
  double seconds = pd::saveData ? pd::saveData->secondsPlayedGame : 0;
  Services::sdk().analytics.AddDesignEvent("Set Started:" + std::to_string(setID), seconds);
}

void GA::LogCustom(const std::string& name, float value) {
  if (!gv::GAOK) return;
  plk::Log::Message("**** GA **** :: " + name + "  val: " + ValueText(value));
  // Values beyond the integer range (or not a number) are sent as the nearest integer's text.
  double whole = std::isnan(value) ? 0.0 : std::trunc(static_cast<double>(value));
  // Clamping comes before the cast because converting an out-of-range double to int is undefined.
  // Truncation is toward zero, so 2.5 gives 2.
  int v = static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
  if (v == -1) {
    Mirror(name, -1);
    Services::sdk().analytics.AddDesignEvent(name);
  } else {
    Mirror(name, v);
    // Analytics gets the untruncated value: for 2.5 it is sent 2.5 while attribution is sent 2.
    Services::sdk().analytics.AddDesignEvent(name, value);
  }
}
