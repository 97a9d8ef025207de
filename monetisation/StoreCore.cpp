/*
 * Connects the remove-ads buttons to the store and the store's answers back to the game
 * controller. Setup starts the store with two products, OnInitialized delivers the service
 * pointers, and from then on BuyItem and RestorePurchases can act. A purchase opens the processing
 * state through gv::core, and ProcessPurchase or OnPurchaseFailed closes it again. All state is
 * static and shared by the whole process, and each use of gv::core is guarded because the
 * controller may be null.
 */
#include "monetisation/StoreCore.h"

#include <optional>

#include "common/ButtonCommands.h"
#include "common/CoreApi.h"
#include "common/Services.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/App.h"
#include "platform/Json.h"
#include "platform/Log.h"

void StoreCore::Setup(plk::PurchaseListener& core) {
  // Setup may be called again once the store is up: a set controller pointer makes it a no-op.
  if (!m_StoreController) InitializePurchasing(core);
}

void StoreCore::InitializePurchasing(plk::PurchaseListener& core) {
  if (IsInitialized()) return;
  // Both identifiers lead to the same entitlement in ProcessPurchase. A product added here needs
  // its own branch there, or its purchase is completed without any effect.
  Services::sdk().store.Initialize(core, {{RemoveAdsIAP, "", plk::ProductType::NonConsumable},
                                          {RemoveAdsDealIAP, "", plk::ProductType::NonConsumable}});
}

bool StoreCore::IsInitialized() {
  // Both pointers are set together in OnInitialized and cleared together in Reset, so buying and
  // restoring stay refused until the store has answered.
  return m_StoreController && m_StoreExtensionProvider;
}

void StoreCore::BuyItem(const std::string& type) {
  BuyProductID(type);
}

void StoreCore::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) {
    plk::Log::Message("BuyProductID FAIL. Not initialized.");
    return;
  }
  const plk::Product* product = m_StoreController->WithID(productId);
  if (!product || !product->availableToPurchase) {
    plk::Log::Message(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  plk::Log::Message("Purchasing product asychronously: '" + product->definition.id + "'");
  // Opened before the purchase starts: a store that answered within the call would close the
  // processing state first, and opening it afterwards would leave it up with nothing left to close
  // it.
  if (gv::core) gv::core->OpenProcessing();
  m_StoreController->InitiatePurchase(product->definition.id);
}

// App::PlatformName answers "LinuxPlayer" in this program, which matches neither name, so the
// result is false and RestorePurchases ends in its last branch.
bool StoreCore::SupportsRestore() {
  const std::string platform = plk::App::PlatformName();
  return platform == "IPhonePlayer" || platform == "OSXPlayer";
}

void StoreCore::RestorePurchases() {
  if (!IsInitialized()) {
    plk::Log::Message("RestorePurchases FAIL. Not initialized.");
    // The paths that start no restore close the processing state as well, so one opened by the
    // caller does not stay up.
    if (gv::core) gv::core->CloseProcessing();
    return;
  }
  std::string platform = plk::App::PlatformName();
  if (SupportsRestore()) {
    plk::Log::Message("RestorePurchases started ...");
    plk::PurchaseService* apple = m_StoreExtensionProvider;
    if (gv::core) gv::core->OpenProcessing();
    // The callback reports how the restore request ended, not whether a product came back: true
    // with no further messages means there was nothing to restore.
    apple->RestoreTransactions([](bool result) {
      if (gv::core) gv::core->CloseProcessing();
      plk::Log::Message(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                        ". If no further messages, no purchases available to restore.");
    });
    return;
  }
  if (gv::core) gv::core->CloseProcessing();
  plk::Log::Message("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
}

void StoreCore::OnInitialized(plk::PurchaseService& controller, plk::PurchaseService& extensions) {
  plk::Log::Message("OnInitialized: PASS");
  initState = true;
  m_AppleExtensions = &extensions;
  m_GooglePlayStoreExtensions = &extensions;
  // From here GetPriceOfItem can read prices; with the next line IsInitialized turns true as well.
  m_StoreController = &controller;
  m_StoreExtensionProvider = &extensions;
  auto introductory = m_AppleExtensions->GetIntroductoryPriceDictionary();
  // This pass writes log lines and grants nothing. Removing the ads is left to ProcessPurchase.
  for (const plk::Product& p : controller.Products()) {
    if (!p.availableToPurchase || !p.hasReceipt) continue;
    if (p.definition.type != plk::ProductType::Subscription)
      plk::Log::Message("the product is not a subscription product");
    else if (!CheckSubscriptionReceipt(p.receipt))
      plk::Log::Message(
          "This product is not available for SubscriptionManager class, only products that are purchase by "
          "1.19+ "
          "SDK can use this class.");
    // A subscription's details are not used by this game: nothing more to read.
  }
}

void StoreCore::OnInitializeFailed(plk::InitializationFailureReason reason) {
  plk::Log::Message(std::string("OnInitializeFailed InitializationFailureReason:") +
                    plk::InitializationFailureReasonName(reason));
}

plk::PurchaseProcessingResult StoreCore::ProcessPurchase(const plk::PurchaseEventArgs& purchase) {
  if (gv::core) gv::core->CloseProcessing();
  const std::string& id = purchase.purchasedProduct.definition.id;
  // Unknown identifiers are completed too, without touching the game.
  if (id != RemoveAdsDealIAP && id != RemoveAdsIAP) return plk::PurchaseProcessingResult::Complete;
  // Analytics and the purchase report are skipped when the save already has the ads removed, so a
  // purchase delivered again is not counted twice. They are also skipped without a save record.
  // RemovedAds below runs in each of these cases, so the entitlement does not depend on the
  // reporting.
  if (pd::saveData && !pd::saveData->removedAds) {
    if (gv::core) gv::core->LogEvent("RemoveAdsPurchased", -1);
    if (gv::core) gv::core->ReportPurchase(purchase);
  }
  if (gv::core) {
    gv::core->RemovedAds();
    gv::core->CloseRemoveAdsPopup();
  }
  return plk::PurchaseProcessingResult::Complete;
}

void StoreCore::OnPurchaseFailed(const plk::Product& product, plk::PurchaseFailureReason reason) {
  if (gv::core) gv::core->CloseProcessing();
  // The store's own identifier is preferred for the log, with the game's identifier as the
  // fallback when it is empty. Both choices are strings inside the product, so the reference stays
  // valid here.
  const std::string& storeId =
      product.definition.storeSpecificId.empty() ? product.definition.id : product.definition.storeSpecificId;
  plk::Log::Message("OnPurchaseFailed: FAIL. Product: '" + storeId +
                    "', PurchaseFailureReason: " + plk::PurchaseFailureReasonName(reason));
}

std::string StoreCore::GetPriceOfItem(const std::string& productID) {
  // An empty string means that the store is not up yet or does not list the product, so callers
  // must be ready to show no price.
  if (!m_StoreController) return "";
  std::string price;
  for (const plk::Product& p : m_StoreController->Products())
    if (p.definition.id == productID) price = p.metadata.localizedPriceString;
  return price;
}

namespace {
// Folds two failures into one: text that does not parse and valid JSON that is not an object, such
// as a list, both give nullopt. Callers can then look up keys after a single check.
std::optional<plk::Json> ParseObject(const std::string& text) {
  std::optional<plk::Json> j = plk::Json::Parse(text);
  if (!j || !j->isObject()) return std::nullopt;
  return j;
}
}  // namespace

// Decides from the receipt's structure whether it carries subscription details. An Apple receipt
// passes with a non-empty string Payload. A Google one is JSON packed in strings, unpacked level
// by level: receipt, Payload, json, developerPayload, and the last must hold both trial keys. For
// example, Store "GooglePlay" with a Payload of "{}" fails at the missing json field. Any other
// store name gives false. No signature is verified, so the result says nothing about whether the
// purchase is genuine.
bool StoreCore::CheckSubscriptionReceipt(const std::string& receipt) {
  std::optional<plk::Json> r = ParseObject(receipt);
  if (!r || !r->Find("Store") || !r->Find("Payload")) {
    plk::Log::Message("The product receipt does not contain enough information");
    return false;
  }
  const plk::Json* store = r->Find("Store");
  const plk::Json* payload = r->Find("Payload");
  if (!payload->isString() || payload->asString().empty()) return false;
  std::string storeName = store->isString() ? store->asString() : "";
  if (storeName == "GooglePlay") {
    std::optional<plk::Json> p = ParseObject(payload->asString());
    const plk::Json* json = p ? p->Find("json") : nullptr;
    if (!json) {
      plk::Log::Message(
          "The product receipt does not contain enough information, the 'json' field is missing");
      return false;
    }
    std::optional<plk::Json> data = json->isString() ? ParseObject(json->asString()) : std::nullopt;
    const plk::Json* dev = data ? data->Find("developerPayload") : nullptr;
    if (!dev) {
      plk::Log::Message(
          "The product receipt does not contain enough information, the 'developerPayload' field is missing");
      return false;
    }
    std::optional<plk::Json> d = dev->isString() ? ParseObject(dev->asString()) : std::nullopt;
    // The keys need to be present; their values are not read, so a false is_free_trial passes too.
    if (d && d->Find("is_free_trial") && d->Find("has_introductory_price_trial")) return true;
    plk::Log::Message(
        "The product receipt does not contain enough information, the product is not purchased using 1.19 or "
        "later");
    return false;
  }
  return storeName == "AppleAppStore";
}

void StoreCore::Reset() {
  m_AppleExtensions = m_GooglePlayStoreExtensions = m_StoreController = m_StoreExtensionProvider = nullptr;
  initState = false;
}

void StoreCore::RegisterCommands() {
  ButtonCommands::Register("restore", [](CoreApi&, ButtonCore*) {
    ButtonCommands::Tap();
    RestorePurchases();
  });
  ButtonCommands::Register("removeAds", [](CoreApi&, ButtonCore*) {
    ButtonCommands::Tap();
    BuyItem(RemoveAdsIAP);
  });
  ButtonCommands::Register("removeAdsDiscount", [](CoreApi&, ButtonCore*) {
    ButtonCommands::Tap();
    BuyItem(RemoveAdsDealIAP);
  });
}
