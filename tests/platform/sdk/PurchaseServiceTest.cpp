/*
 * Runs the purchase service through start-up, buying, receipts, restarts and restore by feeding it
 * frames of simulated time. A listener turns each callback into a string, so one comparison checks
 * which calls came, in what order and for what reason. Requests only start work and the answers
 * come from later updates, so tests advance the clock before checking results. Ownership is kept
 * in a file in the test's folder, so launching another service over that folder acts as the next
 * start of the game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/sdk/PurchaseService.h"
#include "platform/sdk/SubscriptionManager.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace plk {
namespace {

using Json = nlohmann::json;

// Writes every callback into one list in arrival order. Tests clear that list after launch when
// they care only about what follows.
struct StoreRecorder : PurchaseListener {
  std::vector<std::string> calls;
  // Copies of the products as they were at delivery, so receipts can be examined after the
  // callback has returned.
  std::vector<Product> delivered;
  bool receiptAtInit = false;
  // What the listener tells the store about a delivery. Complete finishes the purchase at once; a
  // test sets Pending to leave it open.
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  void OnInitialized(PurchaseService& store) override {
    calls.push_back("initialised");
    const Product* p = store.WithID("no_ads");
    receiptAtInit = p && p->hasReceipt;
  }
  void OnInitializeFailed(InitializationFailureReason r) override {
    calls.push_back(std::string("init failed ") + InitializationFailureReasonName(r));
  }
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
    calls.push_back("purchase " + e.purchasedProduct.definition.id);
    delivered.push_back(e.purchasedProduct);
    return answer;
  }
  void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
    calls.push_back("failed " + p.definition.id + " " + PurchaseFailureReasonName(r));
  }
};

// The folder and the clock belong to the fixture, so all stores launched in one test share both.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  // Static because Launch uses it as a default argument, where a non-static member could not be
  // called.
  static StoreSettings Settings() {
    StoreSettings s;
    s.packageName = "com.example.game";
    s.listings = {{"no_ads", ProductType::NonConsumable, 2.99, "Remove ads", "No more ads"},
                  {"no_ads_deal", ProductType::NonConsumable, 1.99, "Remove ads (deal)", "No more ads"}};
    // The waits are short but not zero, so tests can look at the state before and after each one.
    // Changing them means revisiting the Advance calls built around 0.5 and 1 second.
    s.initSeconds = 0.5;
    s.purchaseSeconds = 1;
    return s;
  }
  // These ids have to appear in the listings above. When none of them is listed, initialisation
  // fails with NoProductsAvailable.
  static std::vector<ProductDefinition> Products() {
    return {{"no_ads", "", ProductType::NonConsumable}, {"no_ads_deal", "", ProductType::NonConsumable}};
  }

  // A store as a fresh start of the game sees it: a new instance over the data folder.
  std::unique_ptr<PurchaseService> Launch(StoreRecorder& listener, StoreSettings s = Settings()) {
    auto store = std::make_unique<PurchaseService>(s);
    store->SetDataFolder(dir.Path());
    store->Initialize(listener, Products());
    // Runs slightly past the start-up delay: 0.5 + 0.05 seconds is 33 frames, so the
    // initialisation callback has already arrived when a test gets the store.
    Advance(*store, s.initSeconds + 0.05);
    return store;
  }

  // Plays time in steps of a sixtieth of a second, passing absolute times to Update. The count is
  // rounded to the nearest frame, so 1.1 seconds becomes 66 frames and 0.05 becomes 3.
  void Advance(PurchaseService& store, double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) store.Update(++tick / 60.0);
  }

  test::TempDir dir{"store"};
  // Never reset within a test, so a store launched second continues on the same clock and time
  // does not run backwards.
  long tick = 0;
};

TEST_F(StoreTest, InitialisesLaterWithLocalisedPricesOrFailsWithItsReason) {
  StoreRecorder ok;
  auto store = Launch(ok);
  EXPECT_EQ(ok.calls, std::vector<std::string>{"initialised"});
  ASSERT_TRUE(store->IsInitialized());
  const Product* deal = store->WithID("no_ads_deal");
  ASSERT_NE(deal, nullptr);
  EXPECT_TRUE(deal->availableToPurchase);
  EXPECT_FALSE(deal->hasReceipt);
  EXPECT_EQ(deal->metadata.localizedPriceString, "$1.99");
  EXPECT_EQ(deal->metadata.isoCurrencyCode, "USD");
  EXPECT_DOUBLE_EQ(deal->metadata.localizedPrice, 1.99);

  struct Case {
    const char* label;
    bool reachable;
    bool listed;
    std::string expected;
  };
  const Case cases[] = {
      {"store unreachable", false, true, "init failed PurchasingUnavailable"},
      {"nothing of ours is listed", true, false, "init failed NoProductsAvailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StoreSettings s = Settings();
    s.reachable = c.reachable;
    // Clearing the listings keeps the store reachable, so the failure can only come from finding
    // none of the requested products.
    if (!c.listed) s.listings.clear();
    StoreRecorder failed;
    auto other = Launch(failed, s);
    EXPECT_EQ(failed.calls, std::vector<std::string>{c.expected});
    EXPECT_FALSE(other->IsInitialized());
  }
}

TEST_F(StoreTest, ScriptedPurchasesEndWithTheirCallbackAndNeverInsideTheRequest) {
  struct Case {
    const char* label;
    PurchaseOutcome outcome;
    std::string expected;
  };
  const Case cases[] = {
      {"succeeds", PurchaseOutcome::Succeed, "purchase no_ads_deal"},
      {"declined", PurchaseOutcome::Fail, "failed no_ads_deal PaymentDeclined"},
      {"cancelled", PurchaseOutcome::Cancel, "failed no_ads_deal UserCancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one folder. Without this, the purchase from the first case would be
    // delivered again at the next launch, and buying it again would be refused as a duplicate.
    FileIO::Remove(dir.File(PurchaseService::kOwnershipFile));
    StoreRecorder listener;
    auto store = Launch(listener);
    // Drops the "initialised" entry so the list holds only what the purchase causes.
    listener.calls.clear();
    store->ScriptNextPurchase(c.outcome);
    store->InitiatePurchase("no_ads_deal");
    EXPECT_TRUE(listener.calls.empty());
    // 0.9 seconds stays short of the one-second payment, and the 0.2 added below takes the total
    // to 1.1, just past it.
    Advance(*store, 0.9);
    EXPECT_TRUE(listener.calls.empty()) << "payment takes a moment";
    Advance(*store, 0.2);
    EXPECT_EQ(listener.calls, std::vector<std::string>{c.expected});
    EXPECT_EQ(store->Owns("no_ads_deal"), c.outcome == PurchaseOutcome::Succeed);
  }
}

TEST_F(StoreTest, ReceiptsCarryWhatThePurchaseReportsRead) {
  StoreRecorder listener;
  StoreSettings clocked = Settings();
  // A fixed clock makes the purchase time in the receipt an exact value to compare with.
  clocked.utcMs = [] { return int64_t{1700000000000}; };
  auto store = Launch(listener, clocked);
  store->InitiatePurchase("no_ads");
  Advance(*store, 1.1);
  ASSERT_EQ(listener.delivered.size(), 1u);
  const Product& p = listener.delivered[0];
  ASSERT_TRUE(p.hasReceipt);
  // The receipt is JSON nested as text: its Payload is a string holding JSON, whose "json" member
  // is again a string holding JSON. Each level therefore needs its own parse.
  const Json receipt = Json::parse(p.receipt);
  EXPECT_EQ(receipt["Store"], "GooglePlay");
  EXPECT_EQ(receipt["TransactionID"], p.transactionID);
  const Json payload = Json::parse(receipt["Payload"].get<std::string>());
  ASSERT_TRUE(payload.contains("json") && payload.contains("signature"));
  EXPECT_FALSE(payload["signature"].get<std::string>().empty());
  const Json data = Json::parse(payload["json"].get<std::string>());
  EXPECT_EQ(data["productId"], "no_ads");
  EXPECT_EQ(data["packageName"], "com.example.game");
  // The token inside the purchase data and the transaction id outside it must agree, because both
  // identify the same purchase.
  EXPECT_EQ(data["purchaseToken"], p.transactionID);
  EXPECT_EQ(data["purchaseTime"], 1700000000000);
  EXPECT_FALSE(data.contains("developerPayload")) << "not a subscription receipt";

  StoreSettings apple = Settings();
  apple.storeFront = StoreFront::AppleAppStore;
  StoreRecorder again;
  auto appleStore = Launch(again, apple);
  // Nothing is bought here. The purchase made above is delivered again from the shared folder, and
  // its receipt follows the store front now in use, not the one it was bought through.
  ASSERT_EQ(again.delivered.size(), 1u);
  const Json appleReceipt = Json::parse(again.delivered[0].receipt);
  EXPECT_EQ(appleReceipt["Store"], "AppleAppStore");
  EXPECT_FALSE(Json::accept(appleReceipt["Payload"].get<std::string>()))
      << "an App Store payload is an opaque blob";
}

TEST_F(StoreTest, OwnedProductsAreDeliveredAgainAtTheNextStartAndCannotBeBoughtTwice) {
  {
    StoreRecorder first;
    auto store = Launch(first);
    store->InitiatePurchase("no_ads_deal");
    Advance(*store, 1.1);
    ASSERT_EQ(first.calls, (std::vector<std::string>{"initialised", "purchase no_ads_deal"}));
  }
  StoreRecorder second;
  auto store = Launch(second);
  // Re-delivery uses the same callback as a new purchase and comes after "initialised", so a
  // listener must be able to grant the same product more than once.
  EXPECT_EQ(second.calls, (std::vector<std::string>{"initialised", "purchase no_ads_deal"}));
  EXPECT_TRUE(store->WithID("no_ads_deal")->hasReceipt);
  EXPECT_FALSE(store->WithID("no_ads")->hasReceipt);
  second.calls.clear();
  // An owned product can still be requested, but the request ends in a failure callback and no
  // second delivery.
  store->InitiatePurchase("no_ads_deal");
  Advance(*store, 1.1);
  EXPECT_EQ(second.calls, std::vector<std::string>{"failed no_ads_deal DuplicateTransaction"});
}

TEST_F(StoreTest, APendingPurchaseStaysUnfinishedUntilConfirmed) {
  {
    StoreRecorder first;
    // The listener receives the product but does not finish it, which the saved record has to
    // remember across the restart.
    first.answer = PurchaseProcessingResult::Pending;
    auto store = Launch(first);
    store->InitiatePurchase("no_ads");
    Advance(*store, 1.1);
  }
  const Json record = Json::parse(*FileIO::ReadText(dir.File(PurchaseService::kOwnershipFile)));
  EXPECT_FALSE(record["purchases"][0]["acknowledged"].get<bool>());
  StoreRecorder second;
  auto store = Launch(second);
  EXPECT_EQ(second.calls.back(), "purchase no_ads");
  // The second listener keeps its default answer, Complete, so the re-delivery at start-up is what
  // turns the flag to true.
  EXPECT_TRUE(Json::parse(*FileIO::ReadText(
      dir.File(PurchaseService::kOwnershipFile)))["purchases"][0]["acknowledged"]
                  .get<bool>());
}

TEST_F(StoreTest, RefusedPurchasesNameTheirReason) {
  StoreRecorder early;
  PurchaseService notYet(Settings());
  notYet.Initialize(early, Products());
  notYet.InitiatePurchase("no_ads");
  // Three frames are enough for the refusal but far short of the 0.5-second start-up, so no
  // "initialised" entry appears beside it.
  Advance(notYet, 0.05);
  EXPECT_EQ(early.calls, std::vector<std::string>{"failed no_ads PurchasingUnavailable"});

  StoreRecorder listener;
  auto store = Launch(listener);
  listener.calls.clear();
  // Three requests in a row: an id that was never registered, a good one, and one that collides
  // with it. Refusals do not wait out the payment time, so both are reported before the purchase
  // that was requested second.
  store->InitiatePurchase("gold_pack");
  store->InitiatePurchase("no_ads");
  store->InitiatePurchase("no_ads_deal");  // while the first is still open
  Advance(*store, 1.1);
  EXPECT_EQ(listener.calls,
            (std::vector<std::string>{"failed gold_pack ProductUnavailable",
                                      "failed no_ads_deal ExistingPurchasePending", "purchase no_ads"}));
  listener.calls.clear();
  StoreSettings offline = Settings();
  offline.reachable = false;  // the connection dropped after start-up
  // The running store takes the new settings without another Initialize, so a later request meets
  // the lost connection.
  store->SetSettings(offline);
  store->InitiatePurchase("no_ads_deal");
  Advance(*store, 1.1);
  EXPECT_EQ(listener.calls, std::vector<std::string>{"failed no_ads_deal PurchasingUnavailable"});
}

TEST_F(StoreTest, AnUnreadableRecordIsKeptAsideAndTheStoreStartsEmpty) {
  // Cuts the JSON off in the middle of a word, so parsing must fail even though the file exists
  // and can be opened.
  ASSERT_TRUE(
      FileIO::WriteAtomic(dir.File(PurchaseService::kOwnershipFile), std::string("{\"purchases\": [tru")));
  StoreRecorder listener;
  auto store = Launch(listener);
  EXPECT_EQ(listener.calls, std::vector<std::string>{"initialised"});
  // The damaged record survives under a new name, so starting empty does not destroy the only
  // copy.
  EXPECT_TRUE(FileIO::Exists(dir.File(std::string(PurchaseService::kOwnershipFile) + ".unreadable")));
  EXPECT_TRUE(Log::Contains("cannot be read"));
}

TEST_F(StoreTest, RestoreAnswersPerStore) {
  {
    StoreRecorder first;
    auto store = Launch(first);
    store->InitiatePurchase("no_ads");
    Advance(*store, 1.1);
  }
  struct Case {
    const char* label;
    StoreFront front;
    bool answer;
    int deliveries;  // by the restore itself, after the start-up re-delivery
  };
  const Case cases[] = {{"google play has no restore", StoreFront::GooglePlay, false, 0},
                        {"the app store delivers again", StoreFront::AppleAppStore, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StoreSettings s = Settings();
    s.storeFront = c.front;
    StoreRecorder listener;
    auto store = Launch(listener, s);
    // Removes the start-up deliveries, leaving only those that the restore makes.
    listener.calls.clear();
    int answers = 0;
    // Starts as the opposite of the expected answer, so a callback that never ran cannot pass by
    // luck.
    bool answer = !c.answer;
    store->RestoreTransactions([&](bool ok) { ++answers, answer = ok; });
    EXPECT_EQ(answers, 0);
    Advance(*store, 1.1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(static_cast<int>(listener.calls.size()), c.deliveries);
  }
}

TEST_F(StoreTest, WindowedPurchaseWaitsOnTheConfirmSheet) {
  StoreSettings s = Settings();
  s.interactive = true;
  StoreRecorder listener;
  auto store = Launch(listener, s);
  listener.calls.clear();
  store->InitiatePurchase("no_ads");
  // Thirty seconds is far beyond the one-second payment time, which shows that the payment does
  // not begin until the sheet is confirmed.
  Advance(*store, 30);
  EXPECT_TRUE(listener.calls.empty());
  PurchaseSheet sheet = store->Sheet();
  ASSERT_TRUE(sheet.visible);
  EXPECT_EQ(sheet.priceText, "$2.99");
  EXPECT_EQ(sheet.title, "Remove ads");
  store->CancelSheet();
  // A cancelled sheet is reported within three frames, since there is no payment to wait for.
  Advance(*store, 0.05);
  EXPECT_EQ(listener.calls, std::vector<std::string>{"failed no_ads UserCancelled"});
  EXPECT_FALSE(store->Sheet().visible);

  store->InitiatePurchase("no_ads");
  // Confirming switches the sheet to processing at once, without a frame in between. The payment
  // time then runs as usual.
  store->ConfirmSheet();
  EXPECT_TRUE(store->Sheet().processing);
  Advance(*store, 1.1);
  EXPECT_EQ(listener.calls.back(), "purchase no_ads");
}

TEST_F(StoreTest, OnlySubscriptionReceiptsCarryTrialDetails) {
  StoreSettings s = Settings();
  s.listings.push_back({"vip", ProductType::Subscription, 4.99, "VIP", "Monthly"});
  StoreRecorder listener;
  // Built by hand because Launch registers only the two standard products, and this test also
  // needs a subscription.
  PurchaseService store(s);
  store.SetDataFolder(dir.Path());
  store.Initialize(listener,
                   {{"no_ads", "", ProductType::NonConsumable}, {"vip", "", ProductType::Subscription}});
  Advance(store, 0.6);
  store.InitiatePurchase("vip");
  Advance(store, 1.1);
  store.InitiatePurchase("no_ads");
  Advance(store, 1.1);
  // Each purchase finishes before the next begins, so index 0 is the subscription and index 1 the
  // one-time product.
  ASSERT_EQ(listener.delivered.size(), 2u);
  const Json vipData = Json::parse(
      Json::parse(Json::parse(listener.delivered[0].receipt)["Payload"].get<std::string>())["json"]
          .get<std::string>());
  // The trial details are one more level of JSON held as text, inside purchase data that already
  // took three parses to reach.
  const Json trial = Json::parse(vipData["developerPayload"].get<std::string>());
  EXPECT_TRUE(trial.contains("is_free_trial") && trial.contains("has_introductory_price_trial"));
  const auto info = SubscriptionManager(listener.delivered[0], "").GetSubscriptionInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_TRUE(info->isSubscribed);
  EXPECT_EQ(info->productId, "vip");
  // A receipt without those details gives an empty result, so callers have to check before reading
  // it.
  EXPECT_FALSE(SubscriptionManager(listener.delivered[1], "").GetSubscriptionInfo().has_value());
}

// The currency decides the symbol, its side, the decimal mark and the number of decimals. Thus
// 2.49 in EUR gets a comma and a trailing sign, 240 in JPY has no decimals, and CHF is written
// with its code after the amount.
TEST(StoreReceiptTest, PricesAreWrittenTheLocalWay) {
  struct Case {
    double price;
    const char* currency;
    const char* text;
  };
  const Case cases[] = {{1.99, "USD", "$1.99"},
                        {2.49, "EUR", "2,49 \u20AC"},
                        {240, "JPY", "\u00A5240"},
                        {1.5, "GBP", "\u00A31.50"},
                        {3, "CHF", "3.00 CHF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currency);
    EXPECT_EQ(StoreReceipt::FormatPrice(c.price, c.currency), c.text);
  }
}

}  // namespace
}  // namespace plk
