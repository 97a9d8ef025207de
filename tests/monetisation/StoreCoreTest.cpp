/*
 * Tests the store from its refusals before initialisation through prices, failed purchases and
 * receipt checks. Purchases run against the simulated store, whose next outcome is scripted before
 * the button is pressed, and the result arrives while frames run. The tests follow the processing
 * overlay closely, since an attempt that ends without closing it would leave it over the game.
 */
#include "screens/Processing.h"
#include "screens/RemoveAdsPopup.h"
#include "tests/game/GameFixture.h"

namespace {

TEST_F(GameTest, StoreRefusesBuyingAndRestoringBeforeItIsInitialised) {
  Start();  // waiting for consent: the store is not set up yet
  StoreCore::BuyItem(StoreCore::RemoveAdsIAP);
  EXPECT_TRUE(plk::Log::Contains("BuyProductID FAIL. Not initialized."));
  EXPECT_FALSE(core_->processing->gameObject().activeSelf());
  // Opened by hand so that the refused restore has an overlay to close; the refused purchase above
  // never opened one.
  core_->processing->Open();
  StoreCore::RestorePurchases();
  EXPECT_TRUE(plk::Log::Contains("RestorePurchases FAIL. Not initialized."));
  EXPECT_FALSE(core_->processing->gameObject().activeSelf()) << "no overlay is left open";
  EXPECT_EQ(StoreCore::GetPriceOfItem(StoreCore::RemoveAdsIAP), "");
}

TEST_F(GameTest, StoreAnswersPricesAndRefusesRestoreOnThisPlatform) {
  StartAndAccept();
  ASSERT_TRUE(StoreCore::IsInitialized());
  EXPECT_EQ(StoreCore::GetPriceOfItem(StoreCore::RemoveAdsIAP), "$2.99");
  EXPECT_EQ(StoreCore::GetPriceOfItem(StoreCore::RemoveAdsDealIAP), "$1.99");
  EXPECT_EQ(StoreCore::GetPriceOfItem("plinkra_coins"), "");
  StoreCore::BuyItem("plinkra_coins");
  EXPECT_TRUE(plk::Log::Contains(
      "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"));
  core_->ButtonClick("restore");
  EXPECT_TRUE(plk::Log::Contains("RestorePurchases FAIL. Not supported on this platform. Current = " +
                                 plk::App::PlatformName()));
  EXPECT_FALSE(core_->processing->gameObject().activeSelf());
}

TEST_F(GameTest, FailedOrCancelledPurchasesCloseTheOverlayAndGrantNothing) {
  struct Case {
    plk::PurchaseOutcome outcome;
    const char* reason;
  } cases[] = {{plk::PurchaseOutcome::Cancel, "UserCancelled"}, {plk::PurchaseOutcome::Fail, ""}};
  StartAndAccept();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    core_->removeAdsPopup->gameObject().SetActive(true);
    // Must come before the click, which starts the purchase. The overlay is then checked twice:
    // open right after the click, and closed once the outcome has arrived.
    Services::sdk().store.ScriptNextPurchase(c.outcome);
    core_->ButtonClick("removeAds");
    EXPECT_TRUE(core_->processing->gameObject().activeSelf());
    EXPECT_TRUE(plk::Log::Contains("Purchasing product asychronously: 'plinkra_no_ads_2'"));
    Run(3);
    EXPECT_FALSE(core_->processing->gameObject().activeSelf());
    EXPECT_FALSE(core_->removeAdsPopup->gameObject().activeSelf());
    EXPECT_FALSE(pd::saveData->removedAds);
    EXPECT_TRUE(plk::Log::Contains(std::string("OnPurchaseFailed: FAIL. Product: 'plinkra_no_ads_2', "
                                               "PurchaseFailureReason: ") +
                                   c.reason));
  }
  // Counted after both cases, so neither the cancelled nor the failed purchase may have reported a
  // sale.
  EXPECT_EQ(Count(Services::sdk().analytics.Events(), "RemoveAdsPurchased"), 0);
}

TEST_F(GameTest, SubscriptionReceiptCheckReadsTheStoreAndItsPayload) {
  // An App Store receipt passes with a plain payload, while a Google Play one must hold JSON
  // nested in strings: the payload contains json, which contains developerPayload, which contains
  // the two trial fields. Each level escapes the quotes again, hence the growing runs of
  // backslashes. Both fields are false in the accepted case, so their being there is enough.
  struct Case {
    const char* label;
    std::string receipt;
    bool expected;
  } cases[] = {
      {"no payload", R"({"Store":"GooglePlay"})", false},
      {"not JSON", "receipt", false},
      {"App Store", R"({"Store":"AppleAppStore","Payload":"x"})", true},
      {"other store", R"({"Store":"fake","Payload":"x"})", false},
      {"Google Play without json", R"({"Store":"GooglePlay","Payload":"{}"})", false},
      {"Google Play with trial details",
       R"({"Store":"GooglePlay","Payload":"{\"json\":\"{\\\"developerPayload\\\":\\\"{\\\\\\\"is_free_trial\\\\\\\":false,\\\\\\\"has_introductory_price_trial\\\\\\\":false}\\\"}\"}"})",
       true},
  };
  plk::Log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(StoreCore::CheckSubscriptionReceipt(c.receipt), c.expected);
  }
}

}  // namespace
