#pragma once
#include <cstdint>
#include <string>

#include "platform/sdk/StoreTypes.h"

namespace plk {

// One purchase the store holds for this player: what the ownership file keeps.
struct StorePurchase {
  std::string productId;
  std::string orderId;
  std::string purchaseToken;
  int64_t purchaseTimeMs = 0;  // UTC milliseconds
  bool acknowledged = false;   // the game answered "complete"
};

// Receipts in the shape the purchase service hands to the game: a JSON object with "Store",
// "TransactionID" and "Payload". Google Play's payload is itself JSON holding the purchase data
// ("json") and its "signature"; the App Store's is an opaque base64 blob.
class StoreReceipt {
 public:
  static std::string Build(StoreFront front, const std::string& packageName, const StorePurchase& purchase,
                           const Product& product);
  static std::string TransactionId(StoreFront front, const StorePurchase& purchase);
  // Fills time, order id and token for a purchase made at utcMs; unique per product, time and counter.
  static void Stamp(StorePurchase& purchase, int64_t utcMs, uint64_t counter);
  static std::string FormatPrice(double price, const std::string& currencyCode);
};

}  // namespace plk
