/*
 * Converts ad formats, outcomes and impressions to text, and outcome names back to values.
 * AdOutcomeFromName compares against AdOutcomeName, so the accepted names follow the printed ones.
 */
#include "platform/sdk/AdTypes.h"

#include <nlohmann/json.hpp>

namespace plk {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "banner";
}

const char* AdOutcomeName(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::NoFill:
      return "no fill";
    case AdOutcome::Watched:
      return "watched";
    case AdOutcome::ClosedEarly:
      return "closed early";
    case AdOutcome::FailedToPlay:
      return "failed to play";
  }
  return "watched";
}

std::optional<AdOutcome> AdOutcomeFromName(std::string_view name) {
  std::string spaced(name);
  // "closed_early" and "closed-early" both become "closed early" and match; case is not folded, so
  // "Watched" gives nullopt.
  for (char& c : spaced)
    if (c == '-' || c == '_') c = ' ';
  for (AdOutcome o : {AdOutcome::NoFill, AdOutcome::Watched, AdOutcome::ClosedEarly, AdOutcome::FailedToPlay})
    if (spaced == AdOutcomeName(o)) return o;
  return std::nullopt;
}

std::string ImpressionData::ToJson() const {
  // ordered_json writes the keys in the order listed here, whereas the plain json type would sort
  // them.
  return nlohmann::ordered_json{{"impression_id", impressionId},
                                {"adunit_id", adUnitId},
                                {"adunit_format", adUnitFormat},
                                {"network_name", networkName},
                                {"country", country},
                                {"currency", currency},
                                {"precision", precision},
                                {"publisher_revenue", publisherRevenue},
                                {"personalised", personalised}}
      .dump();
}

}  // namespace plk
