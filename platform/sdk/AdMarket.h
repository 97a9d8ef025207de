#pragma once
#include <deque>
#include <map>
#include <random>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace plk {

// The simulated demand behind the ad SDK: what a request turns into (a scripted outcome first,
// else the fill and failure rates of the settings), how long it takes, which network fills it and
// what an impression earns. Seeded, so a run with the same seed meets the same market.
class AdMarket {
 public:
  explicit AdMarket(const AdSettings& settings) : settings_(settings), rng_(settings.seed) {}

  void Reseed() { rng_.seed(settings_.seed); }
  void Script(const std::string& adUnitId, AdOutcome outcome) { scripts_[adUnitId].push_back(outcome); }
  size_t ScriptedLeft(const std::string& adUnitId) const;
  void ClearScripts() { scripts_.clear(); }

  AdOutcome NextOutcome(AdFormat format, const std::string& adUnitId, bool* scripted);
  double LoadSeconds();
  std::string PickNetwork();
  AdCreative PickCreative();
  double Revenue(AdFormat format, bool personalised);  // for one impression, in USD

 private:
  const AdSettings& settings_;  // the SDK's, which outlives the market
  std::mt19937_64 rng_;
  std::map<std::string, std::deque<AdOutcome>> scripts_;
};

}  // namespace plk
