/*
 * Converts the store's enums to fixed text and reads a purchase outcome back from text. The
 * functions share no state, and the name functions return string literals, so a caller may keep
 * the pointer and must not free it.
 */
#include "platform/sdk/StoreTypes.h"

namespace plk {

const char* ProductTypeName(ProductType type) {
  switch (type) {
    case ProductType::Consumable:
      return "Consumable";
    case ProductType::NonConsumable:
      return "NonConsumable";
    case ProductType::Subscription:
      return "Subscription";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer. As the
  // switch has no default, compilers can warn when a new enumerator lacks its case.
  return "NonConsumable";
}

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  return "PurchasingUnavailable";
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

// The match is exact and case-sensitive: "fail" gives Fail, while "Fail" gives nullopt, so the
// caller must handle having no value.
std::optional<PurchaseOutcome> PurchaseOutcomeFromName(std::string_view name) {
  if (name == "succeed") return PurchaseOutcome::Succeed;
  if (name == "fail") return PurchaseOutcome::Fail;
  if (name == "cancel") return PurchaseOutcome::Cancel;
  return std::nullopt;
}

}  // namespace plk
