/*
 * Unpacks a subscription receipt one JSON string at a time: the receipt, its Payload, the purchase
 * data, then the developer payload. Each level is checked before the next is opened, and a bad one
 * ends the read with no result.
 */
#include "platform/sdk/SubscriptionManager.h"

#include <nlohmann/json.hpp>

namespace plk {

std::optional<SubscriptionInfo> SubscriptionManager::GetSubscriptionInfo() const {
  using Json = nlohmann::json;
  if (product_.definition.type != ProductType::Subscription || !product_.hasReceipt) return std::nullopt;
  // With exceptions off, malformed text parses to a discarded value, which then fails the
  // is_object test.
  const Json receipt = Json::parse(product_.receipt, nullptr, false);
  if (!receipt.is_object() || !receipt.contains("Store") || !receipt["Store"].is_string())
    return std::nullopt;
  SubscriptionInfo info;
  info.productId = product_.definition.id;
  // Having a readable receipt is what counts as subscribed; no expiry is consulted.
  info.isSubscribed = true;
  info.hasIntroductoryPrice = !introJson_.empty();
  if (receipt["Store"] != "GooglePlay") return info;  // the App Store's blob is not read here
  const Json payload = Json::parse(receipt.value("Payload", std::string()), nullptr, false);
  if (!payload.is_object() || !payload.contains("json") || !payload["json"].is_string()) return std::nullopt;
  const Json data = Json::parse(payload["json"].get<std::string>(), nullptr, false);
  if (!data.is_object() || !data.contains("developerPayload") || !data["developerPayload"].is_string())
    return std::nullopt;
  const Json details = Json::parse(data["developerPayload"].get<std::string>(), nullptr, false);
  if (!details.is_object()) return std::nullopt;
  // A missing key takes the default given here, but a present key of an incompatible type makes
  // value() throw.
  info.isFreeTrial = details.value("is_free_trial", false);
  info.isAutoRenewing = data.value("autoRenewing", false);
  info.purchaseDateMs = data.value("purchaseTime", int64_t{0});
  return info;
}

}  // namespace plk
