#pragma once
#include <string>

#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/PurchaseService.h"
#include "platform/sdk/RatingPrompt.h"

namespace plk {

// The simulated services of one run, owned by the engine and pumped once per frame. Members are
// destroyed in reverse order, so attribution lets go of the ad SDK's impressions first.
class SdkSuite {
 public:
  AdMediationSdk ads;
  AdNetworkSdk adNetwork;
  PurchaseService store;
  AnalyticsSdk analytics;
  AttributionSdk attribution;
  Haptics haptics;
  RatingPrompt ratingPrompt;

  // Journals and the purchase record live here; call before the game starts its services.
  void SetDataFolder(const std::string& folder);
  // The clock keeps running while an ad covers the game.
  void Update(double nowSeconds);
  void Reset();
  // {"ads":..., "adNetwork":..., "store":..., "analytics":..., "attribution":..., "haptics":[...],
  // "ratingPrompt":...}
  std::string DumpJson() const;
};

}  // namespace plk
