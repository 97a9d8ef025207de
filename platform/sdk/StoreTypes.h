#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plk {

enum class ProductType { Consumable, NonConsumable, Subscription };
const char* ProductTypeName(ProductType type);

// Which store the service stands for: it shapes the receipts and the answer to a restore.
enum class StoreFront { GooglePlay, AppleAppStore };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
const char* InitializationFailureReasonName(InitializationFailureReason reason);

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

enum class PurchaseProcessingResult { Complete, Pending };

// How a purchase ends: scripted by tests and the harness, or chosen on the confirm sheet.
enum class PurchaseOutcome { Succeed, Fail, Cancel };
// Reads "succeed", "fail", "cancel".
std::optional<PurchaseOutcome> PurchaseOutcomeFromName(std::string_view name);

struct ProductDefinition {
  std::string id;
  std::string storeSpecificId;  // empty: the same as id
  ProductType type = ProductType::NonConsumable;
};

struct ProductMetadata {
  std::string localizedPriceString;  // "$1.99", "1,99 €"
  std::string localizedTitle;
  std::string localizedDescription;
  std::string isoCurrencyCode;
  double localizedPrice = 0;
};

struct Product {
  ProductDefinition definition;
  ProductMetadata metadata;
  bool availableToPurchase = false;
  bool hasReceipt = false;
  std::string receipt;  // JSON text: {"Store", "TransactionID", "Payload"}
  std::string transactionID;
};

struct PurchaseEventArgs {
  const Product& purchasedProduct;
};

// A product as the store's console lists it: the catalogue the service answers from.
struct StoreListing {
  std::string id;
  ProductType type = ProductType::NonConsumable;
  double price = 0;  // in StoreSettings::currencyCode
  std::string title;
  std::string description;
};

}  // namespace plk
