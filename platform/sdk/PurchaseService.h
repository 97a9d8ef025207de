#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/SdkTimeline.h"
#include "platform/sdk/StoreReceipt.h"
#include "platform/sdk/StoreTypes.h"

namespace plk {

class PurchaseService;

// The game side of the purchase service; every call comes from inside PurchaseService::Update.
class PurchaseListener {
 public:
  virtual ~PurchaseListener() = default;
  // The service is both the product collection and the store extensions (restore, price table).
  virtual void OnInitialized(PurchaseService& store) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  // New, restored and re-delivered purchases alike; Pending keeps the purchase unfinished.
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& purchase) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

struct StoreSettings {
  StoreFront storeFront = StoreFront::GooglePlay;
  std::string packageName;             // the app's id at the store; written into receipts
  std::string currencyCode = "USD";    // prices of the listings and the localised texts
  std::vector<StoreListing> listings;  // what the store sells
  double initSeconds = 0.6;
  double purchaseSeconds = 1.5;  // payment processing after the purchase is confirmed
  double restoreSeconds = 1.0;
  bool reachable = true;  // false: initialisation and purchases fail with PurchasingUnavailable
  PurchaseOutcome defaultOutcome = PurchaseOutcome::Succeed;  // unscripted purchases without a person
  bool interactive = false;
  std::function<int64_t()> utcMs;  // purchase times; empty: the system clock (runs with a seed inject one) //
                                   // a person answers the confirm sheet (window)
};

// What a window draws while a purchase waits for the player.
struct PurchaseSheet {
  bool visible = false;
  bool processing = false;  // confirmed, payment under way
  std::string productId;
  std::string title;
  std::string priceText;
};

// Stand-in for the store. What the player owns is the store's record, kept in
// "store_purchases.json" in the data folder (replaced atomically), and every purchase it holds is
// delivered again through ProcessPurchase after each initialisation, as a real store does.
class PurchaseService {
 public:
  static constexpr const char* kOwnershipFile = "store_purchases.json";

  explicit PurchaseService(StoreSettings settings = {});

  const StoreSettings& Settings() const { return settings_; }
  void SetSettings(const StoreSettings& settings) { settings_ = settings; }
  // Reads the ownership record; an unreadable one is moved aside with a warning.
  void SetDataFolder(const std::string& folder);
  void Update(double nowSeconds);
  // Forgets everything in memory (listener, products, session, scripts); the file stays as it is.
  void Reset();

  // The listener must outlive the service's use of it.
  void Initialize(PurchaseListener& listener, const std::vector<ProductDefinition>& products);
  bool IsInitialized() const { return initialized_; }
  const std::vector<Product>& Products() const { return products_; }
  const Product* WithID(const std::string& productId) const;
  void InitiatePurchase(const std::string& productId);
  void ConfirmPendingPurchase(const std::string& productId);
  // App Store: delivers every owned purchase again, then answers true. Elsewhere there is nothing
  // to restore this way (purchases come back at initialisation): answers false.
  void RestoreTransactions(std::function<void(bool)> done);
  // Introductory-price JSON by store-specific id: none of our products has one.
  std::map<std::string, std::string> GetIntroductoryPriceDictionary() const { return {}; }

  // Tests and the harness: how the next purchases end, in order.
  void ScriptNextPurchase(PurchaseOutcome outcome) { scripts_.push_back(outcome); }
  PurchaseSheet Sheet() const;
  void ConfirmSheet();
  void CancelSheet();

  bool Owns(const std::string& productId) const;
  std::string DumpJson() const;

 private:
  struct Session {
    std::string productId;
    std::optional<PurchaseOutcome> scripted;
    bool confirmed = false;
    uint64_t id = 0;
  };

  int64_t NowUtcMs() const;
  void Note(const std::string& what, const std::string& productId, const std::string& detail = "");
  void Fail(const std::string& productId, PurchaseFailureReason reason);
  void FinishInitialize(std::vector<ProductDefinition> definitions, uint64_t epoch);
  void Resolve(uint64_t sessionId, PurchaseOutcome outcome);
  void Deliver(const std::string& productId, uint64_t epoch);
  Product* FindProduct(const std::string& productId);
  StorePurchase* FindPurchase(const std::string& productId);
  void AttachReceipt(Product& product);
  void Finish(const std::string& productId);
  void LoadOwnership();
  void SaveOwnership();

  StoreSettings settings_;
  SdkTimeline timeline_;
  std::string path_;
  PurchaseListener* listener_ = nullptr;
  bool initializing_ = false;
  bool initialized_ = false;
  std::vector<Product> products_;
  std::vector<StorePurchase> purchases_;
  std::optional<Session> session_;
  uint64_t nextSession_ = 1;
  uint64_t epoch_ = 0;  // changes at Reset, so answers queued before it are dropped
  std::deque<PurchaseOutcome> scripts_;
  struct Record {
    double t;
    std::string what;
    std::string productId;
    std::string detail;
  };
  std::deque<Record> history_;
};

}  // namespace plk
