/*
 * Records each played pattern with the time of the last Update, then logs it and passes it to the
 * output when those are set.
 */
#include "platform/sdk/Haptics.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace plk {

const char* HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection:
      return "selection";
    case HapticPattern::LightImpact:
      return "light impact";
    case HapticPattern::HeavyImpact:
      return "heavy impact";
    case HapticPattern::Success:
      return "success";
  }
  return "selection";
}

void Haptics::Reset() {
  now_ = 0;
  played_.clear();
}

void Haptics::Play(HapticPattern pattern) {
  // At 4000 entries the oldest 1000 go at once, leaving 3000 before the new one; dropping one per
  // call would shift the whole vector every time.
  if (played_.size() >= kHistoryMax) played_.erase(played_.begin(), played_.begin() + kHistoryMax / 4);
  played_.push_back({now_, pattern});
  if (log_) Log::Message(std::string("Haptic: ") + HapticPatternName(pattern));
  if (output_) output_(pattern);
}

std::string Haptics::DumpJson() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Played& p : played_) list.push_back({{"t", p.t}, {"pattern", HapticPatternName(p.pattern)}});
  return list.dump();
}

}  // namespace plk
