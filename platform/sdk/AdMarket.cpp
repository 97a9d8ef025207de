/*
 * Draws the outcome, delay, network, creative and revenue of simulated ads from one shared random
 * generator. The order and number of calls therefore shape later results. A scripted outcome, or a
 * fallback for an empty network or creative list, takes no draw.
 */
#include "platform/sdk/AdMarket.h"

#include <algorithm>

namespace plk {

size_t AdMarket::ScriptedLeft(const std::string& adUnitId) const {
  auto it = scripts_.find(adUnitId);
  return it == scripts_.end() ? 0 : it->second.size();
}

AdOutcome AdMarket::NextOutcome(AdFormat format, const std::string& adUnitId, bool* scripted) {
  auto it = scripts_.find(adUnitId);
  if (it != scripts_.end() && !it->second.empty()) {
    const AdOutcome o = it->second.front();
    it->second.pop_front();
    *scripted = true;
    return o;
  }
  *scripted = false;
  // Draws lie in [0, 1): at a fill rate of 0.8, a draw of 0.79 fills and 0.8 does not.
  std::uniform_real_distribution<double> u01(0.0, 1.0);
  const double fill = format == AdFormat::Banner ? settings_.bannerFillRate : settings_.fillRate;
  if (u01(rng_) >= fill) return AdOutcome::NoFill;
  if (format == AdFormat::Banner) return AdOutcome::Watched;
  if (u01(rng_) < settings_.failToPlayRate) return AdOutcome::FailedToPlay;
  if (format == AdFormat::Rewarded && u01(rng_) < settings_.earlyCloseRate) return AdOutcome::ClosedEarly;
  return AdOutcome::Watched;
}

double AdMarket::LoadSeconds() {
  // The distribution needs lo <= hi, so a maximum below the minimum counts as the minimum.
  const double lo = settings_.loadSecondsMin,
               hi = std::max(settings_.loadSecondsMin, settings_.loadSecondsMax);
  return std::uniform_real_distribution<double>(lo, hi)(rng_);
}

std::string AdMarket::PickNetwork() {
  if (settings_.networks.empty()) return "house";
  std::uniform_int_distribution<size_t> pick(0, settings_.networks.size() - 1);
  return settings_.networks[pick(rng_)];
}

AdCreative AdMarket::PickCreative() {
  if (settings_.creatives.empty()) return {"Advertiser", "Your ad here", "Learn more"};
  std::uniform_int_distribution<size_t> pick(0, settings_.creatives.size() - 1);
  return settings_.creatives[pick(rng_)];
}

double AdMarket::Revenue(AdFormat format, bool personalised) {
  // eCPM is the price of a thousand impressions: 10 USD with jitter 1.2 and a non-personalised
  // factor of 0.5 earns 10 / 1000 * 1.2 * 0.5 = 0.006 USD.
  const double ecpm = format == AdFormat::Banner ? settings_.bannerEcpmUsd : settings_.ecpmUsd;
  const double jitter = std::uniform_real_distribution<double>(0.5, 1.5)(rng_);
  return ecpm / 1000.0 * jitter * (personalised ? 1.0 : settings_.nonPersonalisedFactor);
}

}  // namespace plk
