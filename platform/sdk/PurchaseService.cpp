/*
 * Runs a simulated store in which purchase requests pass through a timeline and answers reach one
 * listener. Initialisation matches the game's product definitions against the store's listings,
 * then hands back purchases the store still holds. A purchase opens a single session, which a
 * script, a default outcome or the confirm sheet settles through Resolve. A success is saved to
 * disk before it is delivered, and it stays held until the listener reports Complete or the game
 * confirms it later. Initialize must succeed before purchases or restores are accepted, and the
 * epoch counter lets work begun before a Reset notice that it is stale.
 */
#include "platform/sdk/PurchaseService.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/FileIO.h"
#include "platform/Log.h"

namespace plk {

using Json = nlohmann::ordered_json;

PurchaseService::PurchaseService(StoreSettings settings) : settings_(std::move(settings)) {}

// The path of the ownership record and the session counter are left alone, so purchases on disk
// survive and a new session never takes the id of an old one.
void PurchaseService::Reset() {
  timeline_.Reset();
  settings_ = {};  // listings, outcomes and reachability go back to the store's defaults
  listener_ = nullptr;
  initializing_ = initialized_ = false;
  products_.clear();
  session_.reset();
  scripts_.clear();
  history_.clear();
  // A listener may call Reset from inside a callback. Loops further up the stack compare their
  // saved epoch with this one and stop before touching the reloaded state.
  ++epoch_;
  LoadOwnership();  // memory goes back to what the store's record says
}

void PurchaseService::Update(double nowSeconds) {
  timeline_.Run(nowSeconds);
}

void PurchaseService::Note(const std::string& what, const std::string& productId, const std::string& detail) {
  // Holds the history at 1000 records: with 1000 present the oldest leaves before the new one is
  // added.
  if (history_.size() >= 1000) history_.pop_front();
  history_.push_back({timeline_.Now(), what, productId, detail});
}

int64_t PurchaseService::NowUtcMs() const {
  // A clock supplied in the settings wins, which makes purchase times repeatable; without one the
  // system clock is used.
  if (settings_.utcMs) return settings_.utcMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// ---- the ownership record

void PurchaseService::SetDataFolder(const std::string& folder) {
  if (!folder.empty()) FileIO::MakeDirs(folder);
  // An empty path means purchases live in memory only: loading then finds nothing and saving
  // returns at once. Changing the folder also replaces the purchases currently held, because the
  // load below clears them first.
  path_ = folder.empty() ? "" : FileIO::Join(folder, kOwnershipFile);
  LoadOwnership();
}

void PurchaseService::LoadOwnership() {
  purchases_.clear();
  // No file yet simply means nothing has been bought, so it is not treated as damage.
  if (path_.empty() || !FileIO::Exists(path_)) return;
  std::optional<std::string> text = FileIO::ReadText(path_);
  try {
    // Thrown so that a failed read takes the same route as malformed JSON, in the handler below.
    if (!text) throw std::runtime_error("unreadable");
    const Json doc = Json::parse(*text);
    for (const Json& p : doc.at("purchases")) {
      StorePurchase purchase;
      purchase.productId = p.at("productId").get<std::string>();
      purchase.orderId = p.at("orderId").get<std::string>();
      purchase.purchaseToken = p.at("purchaseToken").get<std::string>();
      purchase.purchaseTimeMs = p.at("purchaseTime").get<int64_t>();
      purchase.acknowledged = p.at("acknowledged").get<bool>();
      if (purchase.productId.empty()) throw std::runtime_error("a purchase without a product");
      purchases_.push_back(std::move(purchase));
    }
  } catch (const std::exception& e) {
    // Keep the damaged record for inspection instead of overwriting it with the next purchase.
    const std::string aside = path_ + ".unreadable";
    FileIO::Rename(path_, aside);
    Log::Warning("Store: the purchase record " + path_ + " cannot be read (" + e.what() + "); moved to " +
                 aside);
    // One bad entry rejects the whole record. If the second of three lacks its orderId, the first
    // is already in the list and has to be dropped here as well.
    purchases_.clear();
  }
}

void PurchaseService::SaveOwnership() {
  if (path_.empty()) return;
  Json list = Json::array();
  for (const StorePurchase& p : purchases_)
    list.push_back({{"productId", p.productId},
                    {"orderId", p.orderId},
                    {"purchaseToken", p.purchaseToken},
                    {"purchaseTime", p.purchaseTimeMs},
                    {"acknowledged", p.acknowledged}});
  // A failed write is only logged; the purchase remains in memory and the next save writes the
  // full list again.
  if (!FileIO::WriteAtomic(path_, Json{{"purchases", list}}.dump(1)))
    Log::Error("Store: writing the purchase record " + path_ + " failed");
}

// Counts any held purchase, acknowledged or not, so a consumable still waiting to be finished is
// owned too.
bool PurchaseService::Owns(const std::string& productId) const {
  return std::any_of(purchases_.begin(), purchases_.end(),
                     [&](const StorePurchase& p) { return p.productId == productId; });
}

// The pointer leads into the purchases vector, so adding, erasing or reloading purchases can
// invalidate it. Use it at once and do not store it.
StorePurchase* PurchaseService::FindPurchase(const std::string& productId) {
  for (StorePurchase& p : purchases_)
    if (p.productId == productId) return &p;
  return nullptr;
}

// ---- initialisation and products

void PurchaseService::Initialize(PurchaseListener& listener, const std::vector<ProductDefinition>& products) {
  Note("request initialise", "", std::to_string(products.size()) + " products");
  if (initializing_ || initialized_) {
    Log::Warning("Store: already initialised");
    return;
  }
  // Only the address is kept, so the listener must outlive its use here or be let go through
  // Reset.
  listener_ = &listener;
  initializing_ = true;
  // The definitions are captured by value because the caller's vector may be gone when the delay
  // ends.
  timeline_.After(settings_.initSeconds,
                  [this, products, epoch = epoch_] { FinishInitialize(products, epoch); });
}

void PurchaseService::FinishInitialize(std::vector<ProductDefinition> definitions, uint64_t epoch) {
  // Cleared before either failure exit, so the game can call Initialize again after a failure.
  initializing_ = false;
  if (!settings_.reachable) {
    Note("initialise failed", "", "PurchasingUnavailable");
    listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    return;
  }
  products_.clear();
  bool anyAvailable = false;
  for (ProductDefinition& d : definitions) {
    // The store id is used only to find the listing. Purchases, lookups and deliveries go by the
    // game's own id.
    if (d.storeSpecificId.empty()) d.storeSpecificId = d.id;
    Product product;
    product.definition = d;
    for (const StoreListing& l : settings_.listings) {
      // Id and type must both match: a product defined as a consumable but listed under another
      // type stays unavailable. There is no early exit, so the last of several matching listings
      // sets the price and texts.
      if (l.id != d.storeSpecificId || l.type != d.type) continue;
      product.availableToPurchase = true;
      product.metadata = {StoreReceipt::FormatPrice(l.price, settings_.currencyCode), l.title, l.description,
                          settings_.currencyCode, l.price};
    }
    anyAvailable = anyAvailable || product.availableToPurchase;
    products_.push_back(std::move(product));
  }
  if (!anyAvailable) {
    products_.clear();
    Note("initialise failed", "", "NoProductsAvailable");
    listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    return;
  }
  // Receipts are attached before OnInitialized so the listener already sees owned products as
  // owned.
  for (Product& p : products_)
    if (p.availableToPurchase && Owns(p.definition.id)) AttachReceipt(p);
  // Set before the callback, which lets the listener start a purchase from inside OnInitialized.
  initialized_ = true;
  Note("initialised", "");
  listener_->OnInitialized(*this);
  // The store hands back every purchase it holds: owned products and unfinished ones.
  std::vector<std::string> held;
  // Ids are copied first because delivering a consumable can erase it from purchases_ during the
  // loop.
  for (const StorePurchase& p : purchases_) held.push_back(p.productId);
  for (const std::string& id : held) {
    if (epoch != epoch_) return;
    const Product* product = WithID(id);
    // A held purchase whose product is not offered this time is skipped but kept in the record, so
    // a later start can still deliver it.
    if (product && product->availableToPurchase) Deliver(id, epoch);
  }
}

const Product* PurchaseService::WithID(const std::string& productId) const {
  for (const Product& p : products_)
    if (p.definition.id == productId) return &p;
  return nullptr;
}

Product* PurchaseService::FindProduct(const std::string& productId) {
  return const_cast<Product*>(WithID(productId));
}

// Copies the held purchase's details onto the product, and leaves the product unchanged when there
// is none. Call it again whenever the purchase changes, since the receipt is built from its
// current state.
void PurchaseService::AttachReceipt(Product& product) {
  StorePurchase* purchase = FindPurchase(product.definition.id);
  if (!purchase) return;
  product.hasReceipt = true;
  product.transactionID = StoreReceipt::TransactionId(settings_.storeFront, *purchase);
  product.receipt = StoreReceipt::Build(settings_.storeFront, settings_.packageName, *purchase, product);
}

// ---- purchases

void PurchaseService::Fail(const std::string& productId, PurchaseFailureReason reason) {
  Note("purchase failed", productId, PurchaseFailureReasonName(reason));
  // The failure is noted now but reported through the timeline. The product is looked up when the
  // callback runs, and an unknown id gets a blank product carrying that id, so the listener can
  // still tell which request failed.
  timeline_.After(0, [this, productId, reason] {
    // A purchase can be refused before Initialize has ever set a listener.
    if (!listener_) return;
    const Product* known = WithID(productId);
    Product product = known ? *known : Product{};
    if (!known) product.definition.id = product.definition.storeSpecificId = productId;
    listener_->OnPurchaseFailed(product, reason);
  });
}

// The checks run in order and the first that applies names the reason: with the store unreachable
// and a session open, the answer is PurchasingUnavailable, not ExistingPurchasePending.
void PurchaseService::InitiatePurchase(const std::string& productId) {
  Note("request purchase", productId);
  if (!initialized_) {
    Log::Warning("Store: purchase of " + productId + " refused, the store is not initialised");
    return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
  }
  if (!settings_.reachable) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
  if (session_) return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
  const Product* product = WithID(productId);
  if (!product || !product->availableToPurchase)
    return Fail(productId, PurchaseFailureReason::ProductUnavailable);
  if (const StorePurchase* held = FindPurchase(productId)) {
    // An owned item cannot be bought twice; an unfinished one is still waiting for the game.
    const bool owned = product->definition.type != ProductType::Consumable;
    (void)held;
    return Fail(productId, owned ? PurchaseFailureReason::DuplicateTransaction
                                 : PurchaseFailureReason::ExistingPurchasePending);
  }
  Session session;
  session.productId = productId;
  session.id = nextSession_++;
  // A script is used up only by a request that passed the checks above; a refused one leaves the
  // queue as it was.
  if (!scripts_.empty()) {
    session.scripted = scripts_.front();
    scripts_.pop_front();
  }
  session_ = session;
  // A scripted outcome settles itself even in interactive mode. An unscripted interactive session
  // gets no timer and stays open until ConfirmSheet or CancelSheet is called.
  if (session.scripted || !settings_.interactive) {
    const PurchaseOutcome outcome = session.scripted.value_or(settings_.defaultOutcome);
    session_->confirmed = outcome == PurchaseOutcome::Succeed;
    timeline_.After(settings_.purchaseSeconds, [this, id = session.id, outcome] { Resolve(id, outcome); });
  }
}

void PurchaseService::Resolve(uint64_t sessionId, PurchaseOutcome outcome) {
  // Several answers can be queued for one session, for example two cancels before the next Update.
  // The first closes it; the rest find no session, or one with another id, and do nothing.
  if (!session_ || session_->id != sessionId) return;
  const std::string productId = session_->productId;
  // Closed before any callback, so the listener can start the next purchase while handling this
  // one. The product id is copied out first because it lives in the session.
  session_.reset();
  if (outcome == PurchaseOutcome::Cancel) return Fail(productId, PurchaseFailureReason::UserCancelled);
  if (outcome == PurchaseOutcome::Fail) return Fail(productId, PurchaseFailureReason::PaymentDeclined);
  StorePurchase purchase;
  purchase.productId = productId;
  // The last argument counts from the already advanced session counter: session 7 with two
  // purchases held gives 8 + 2 = 10.
  StoreReceipt::Stamp(purchase, NowUtcMs(), nextSession_ + purchases_.size());
  purchases_.push_back(purchase);
  SaveOwnership();  // the store's record first: a crash from here on still delivers it next start
  Note("purchased", productId, purchase.orderId);
  if (Product* product = FindProduct(productId)) AttachReceipt(*product);
  Deliver(productId, epoch_);
}

void PurchaseService::Deliver(const std::string& productId, uint64_t epoch) {
  Product* product = FindProduct(productId);
  if (!product || !listener_) return;
  Note("deliver", productId);
  const Product copy = *product;  // the listener may ask for products while it runs
  // Any result but Complete leaves the purchase held, to be delivered again at the next
  // initialisation or finished by ConfirmPendingPurchase.
  const PurchaseProcessingResult result = listener_->ProcessPurchase(PurchaseEventArgs{copy});
  // After a Reset inside the listener, finishing would act on purchases just reloaded from disk,
  // so the result is ignored.
  if (epoch != epoch_) return;
  if (result == PurchaseProcessingResult::Complete) Finish(productId);
}

// A consumable is removed and can then be bought again; other purchases stay and are marked
// acknowledged once, so finishing them twice writes nothing more.
void PurchaseService::Finish(const std::string& productId) {
  StorePurchase* purchase = FindPurchase(productId);
  Product* product = FindProduct(productId);
  if (!purchase) return;
  if (product && product->definition.type == ProductType::Consumable) {
    // The purchase pointer found above is invalid after this erase and must not be used again.
    std::erase_if(purchases_, [&](const StorePurchase& p) { return p.productId == productId; });
    product->hasReceipt = false;
    product->receipt.clear();
    SaveOwnership();
  } else if (!purchase->acknowledged) {
    purchase->acknowledged = true;
    SaveOwnership();
    if (product) AttachReceipt(*product);
  }
}

void PurchaseService::ConfirmPendingPurchase(const std::string& productId) {
  Note("request confirm pending", productId);
  Finish(productId);
}

// The answer arrives through the timeline in each case, and done may be empty. On a store front
// that restores, true means the pass ended, even if nothing was held.
void PurchaseService::RestoreTransactions(std::function<void(bool)> done) {
  Note("request restore", "");
  if (!initialized_) {
    Log::Warning("Store: restore refused, the store is not initialised");
    timeline_.After(0, [done] {
      if (done) done(false);
    });
    return;
  }
  if (settings_.storeFront != StoreFront::AppleAppStore) {
    Log::Warning("Store: this store has no restore; owned purchases come back at initialisation");
    timeline_.After(settings_.restoreSeconds, [done] {
      if (done) done(false);
    });
    return;
  }
  timeline_.After(settings_.restoreSeconds, [this, done, epoch = epoch_] {
    std::vector<std::string> held;
    for (const StorePurchase& p : purchases_) held.push_back(p.productId);
    for (const std::string& id : held)
      if (epoch == epoch_) Deliver(id, epoch);
    // A Reset during the deliveries ends the restore without calling done.
    if (done && epoch == epoch_) done(true);
  });
}

// ---- the confirm sheet

PurchaseSheet PurchaseService::Sheet() const {
  PurchaseSheet sheet;
  // Scripted and headless sessions show no sheet, so those cases return the default one.
  if (!session_ || session_->scripted || !settings_.interactive) return sheet;
  sheet.visible = true;
  // After confirming, the sheet stays visible as processing for purchaseSeconds, until Resolve
  // closes the session.
  sheet.processing = session_->confirmed;
  sheet.productId = session_->productId;
  if (const Product* p = WithID(session_->productId)) {
    sheet.title = p->metadata.localizedTitle;
    sheet.priceText = p->metadata.localizedPriceString;
  }
  return sheet;
}

void PurchaseService::ConfirmSheet() {
  // A visible sheet implies an open session, so session_ is read only when it holds one. A second
  // tap, or a cancel after confirming, is ignored.
  if (!Sheet().visible || session_->confirmed) return;
  session_->confirmed = true;
  const uint64_t id = session_->id;
  timeline_.After(settings_.purchaseSeconds, [this, id] { Resolve(id, PurchaseOutcome::Succeed); });
}

void PurchaseService::CancelSheet() {
  if (!Sheet().visible || session_->confirmed) return;
  const uint64_t id = session_->id;
  // Cancelling does not mark the session, so a confirm made before this runs is still accepted;
  // Resolve then lets the cancel, which has no delay, close the session first.
  timeline_.After(0, [this, id] { Resolve(id, PurchaseOutcome::Cancel); });
}

// Reads state without changing it. Receipts and purchase tokens are left out, while order ids
// appear in the history as the detail of a "purchased" record.
std::string PurchaseService::DumpJson() const {
  Json products = Json::array();
  for (const Product& p : products_)
    products.push_back({{"id", p.definition.id},
                        {"type", ProductTypeName(p.definition.type)},
                        {"available", p.availableToPurchase},
                        {"price", p.metadata.localizedPriceString},
                        {"currency", p.metadata.isoCurrencyCode},
                        {"hasReceipt", p.hasReceipt}});
  Json owned = Json::array();
  for (const StorePurchase& p : purchases_)
    owned.push_back({{"productId", p.productId}, {"acknowledged", p.acknowledged}});
  const PurchaseSheet sheet = Sheet();
  Json history = Json::array();
  for (const Record& r : history_)
    history.push_back({{"t", r.t}, {"what", r.what}, {"productId", r.productId}, {"detail", r.detail}});
  return Json{
      {"initialized", initialized_},
      {"products", products},
      {"owned", owned},
      {"purchaseOpen", session_.has_value()},
      {"sheet",
       {{"visible", sheet.visible}, {"processing", sheet.processing}, {"productId", sheet.productId}}},
      {"history", history}}
      .dump();
}

}  // namespace plk
