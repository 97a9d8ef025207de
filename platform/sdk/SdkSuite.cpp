/*
 * Fans data folder, clock, reset and dump out to the simulated services, in an order that matters
 * for some of them.
 */
#include "platform/sdk/SdkSuite.h"

#include <nlohmann/json.hpp>

namespace plk {

void SdkSuite::SetDataFolder(const std::string& folder) {
  store.SetDataFolder(folder);
  analytics.SetDataFolder(folder);
  attribution.SetDataFolder(folder);
}

void SdkSuite::Update(double nowSeconds) {
  analytics.Update(nowSeconds);
  attribution.Update(nowSeconds);
  // Runs before the store and the rating prompt, so a pattern played from their callbacks is
  // stamped with this frame's time.
  haptics.Update(nowSeconds);
  ads.Update(nowSeconds);
  adNetwork.Update(nowSeconds);
  store.Update(nowSeconds);
  ratingPrompt.Update(nowSeconds);
}

void SdkSuite::Reset() {
  attribution.Reset();  // first: it holds an impression subscription on the ad SDK
  ads.Reset();
  adNetwork.Reset();
  store.Reset();
  analytics.Reset();
  haptics.Reset();
  ratingPrompt.Reset();
}

std::string SdkSuite::DumpJson() const {
  using Json = nlohmann::ordered_json;
  // Each dump is parsed again so that it nests as JSON; inserted directly it would become one
  // escaped string.
  return Json{{"ads", Json::parse(ads.DumpJson())},
              {"adNetwork", Json::parse(adNetwork.DumpJson())},
              {"store", Json::parse(store.DumpJson())},
              {"analytics", Json::parse(analytics.DumpJson())},
              {"attribution", Json::parse(attribution.DumpJson())},
              {"haptics", Json::parse(haptics.DumpJson())},
              {"ratingPrompt", Json::parse(ratingPrompt.DumpJson())}}
      .dump();
}

}  // namespace plk
