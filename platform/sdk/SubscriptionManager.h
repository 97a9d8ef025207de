#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/sdk/StoreTypes.h"

namespace plk {

struct SubscriptionInfo {
  std::string productId;
  bool isSubscribed = false;
  bool isFreeTrial = false;
  bool isAutoRenewing = false;
  bool hasIntroductoryPrice = false;
  int64_t purchaseDateMs = 0;  // UTC milliseconds
};

// Reads a subscription's state from its receipt (and its introductory-price JSON, if any).
class SubscriptionManager {
 public:
  SubscriptionManager(const Product& product, std::string introductoryPriceJson)
      : product_(product), introJson_(std::move(introductoryPriceJson)) {}

  // None when the product is no subscription, has no receipt or the receipt lacks the details.
  std::optional<SubscriptionInfo> GetSubscriptionInfo() const;

 private:
  Product product_;
  std::string introJson_;
};

}  // namespace plk
