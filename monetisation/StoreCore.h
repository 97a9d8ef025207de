#pragma once
#include <string>

#include "common/Products.h"
#include "platform/sdk/PurchaseService.h"

namespace plk {
class PurchaseListener;
}

// The purchase controller over the store: one non-consumable product that removes the ads,
// sold under a regular and a discounted identifier. The game controller is the store's listener
// and forwards its four callbacks here.
class StoreCore {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  static inline plk::PurchaseService* m_AppleExtensions = nullptr;
  static inline plk::PurchaseService* m_GooglePlayStoreExtensions = nullptr;
  static constexpr const char* RemoveAdsIAP = kRemoveAdsIAP;
  static constexpr const char* RemoveAdsDealIAP = kRemoveAdsDealIAP;
  static inline plk::PurchaseService* m_StoreController = nullptr;
  static inline plk::PurchaseService* m_StoreExtensionProvider = nullptr;
  static inline bool initState = false;
  static constexpr const char* kProductIDSubscription = "";

  static void Setup(plk::PurchaseListener& core);
  static void InitializePurchasing(plk::PurchaseListener& core);
  static bool IsInitialized();
  static void BuyItem(const std::string& type);
  static void BuyProductID(const std::string& productId);
  // The store restores purchases on this platform (Apple's); elsewhere the button stays hidden.
  static bool SupportsRestore();
  static void RestorePurchases();
  static void OnInitialized(plk::PurchaseService& controller, plk::PurchaseService& extensions);
  static void OnInitializeFailed(plk::InitializationFailureReason reason);
  static plk::PurchaseProcessingResult ProcessPurchase(const plk::PurchaseEventArgs& purchase);
  static void OnPurchaseFailed(const plk::Product& product, plk::PurchaseFailureReason reason);
  static std::string GetPriceOfItem(const std::string& productID);
  static bool CheckSubscriptionReceipt(const std::string& receipt);
  static void Reset();  // back to uninitialised; for tests
};
