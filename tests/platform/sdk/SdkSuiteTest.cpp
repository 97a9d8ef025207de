/*
 * Runs one SdkSuite through a short session and reads the result back from its JSON dump and its
 * settings. The first test starts several SDKs, moves them all on with one Update clock, requests
 * an ad with a scripted outcome and logs a haptic and an event, then compares the dump before and
 * after Reset. The second changes the ad and store settings and expects Reset alone to bring the
 * defaults back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/sdk/SdkSuite.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace plk {
namespace {

TEST(SdkSuite, PumpsEverySdkAndDumpsWhatTheHarnessReads) {
  Log::SetEcho(false);
  // Declared before the suite, so the folder is removed only after the suite that was given its
  // path is destroyed.
  test::TempDir dir("suite");
  SdkSuite sdks;
  sdks.SetDataFolder(dir.Path());
  sdks.ads.Initialize({"unit-b"});
  sdks.analytics.Initialize("game", "secret");
  AttributionInstance& tj = sdks.attribution.GetInstance("KEY");
  tj.Connect();
  tj.SubscribeAdImpressions(sdks.ads);
  sdks.ads.LoadNetworkAdapters(AdFormat::Rewarded, {"unit-r"});
  // Update takes absolute seconds: these 120 steps of 1/60 reach 2.0, and the later loop carries
  // on from step 121 to 4.0 without turning the clock back.
  for (int i = 1; i <= 120; ++i) sdks.Update(i / 60.0);
  ASSERT_TRUE(sdks.ads.IsSdkInitialized());
  // Scripted before the request it is meant for; the dereference needs a known name, since an
  // unknown one yields an empty optional.
  sdks.ads.ScriptNext("unit-r", *AdOutcomeFromName("closed-early"));
  sdks.ads.RequestRewarded("unit-r");
  sdks.haptics.Play(HapticPattern::Success);
  sdks.analytics.AddDesignEvent("Dumped");
  for (int i = 121; i <= 240; ++i) sdks.Update(i / 60.0);
  EXPECT_TRUE(sdks.ads.HasRewarded("unit-r"));

  const nlohmann::json dump = nlohmann::json::parse(sdks.DumpJson());
  for (const char* key : {"ads", "adNetwork", "store", "analytics", "attribution", "haptics", "ratingPrompt"})
    EXPECT_TRUE(dump.contains(key)) << key;
  EXPECT_TRUE(dump["ads"]["initialized"].get<bool>());
  EXPECT_EQ(dump["analytics"]["events"][0]["event"], "Dumped");
  EXPECT_EQ(dump["haptics"][0]["pattern"], "success");
  EXPECT_EQ(dump["attribution"]["events"][0]["type"], "connect");

  sdks.Reset();
  const nlohmann::json empty = nlohmann::json::parse(sdks.DumpJson());
  EXPECT_FALSE(empty["ads"]["initialized"].get<bool>());
  EXPECT_TRUE(empty["analytics"]["events"].empty());
  EXPECT_TRUE(empty["haptics"].empty());
  EXPECT_FALSE(AdOutcomeFromName("maybe").has_value());
  EXPECT_EQ(PurchaseOutcomeFromName("cancel"), PurchaseOutcome::Cancel);
  Log::SetEcho(true);
}

// What one test sets on the stand-ins must not reach the next: a reset is a new process.
TEST(SdkSuite, ResetRestoresTheStandInsSettings) {
  SdkSuite sdks;
  AdSettings ads;
  ads.fillRate = 0;
  ads.rewardedSeconds = 300;
  ads.interactive = true;
  sdks.ads.SetSettings(ads);
  StoreSettings store;
  store.reachable = false;
  store.defaultOutcome = PurchaseOutcome::Cancel;
  store.listings = {{"item", ProductType::Consumable, 1.0, "Item", "An item"}};
  sdks.store.SetSettings(store);
  sdks.Reset();
  EXPECT_DOUBLE_EQ(sdks.ads.Settings().fillRate, AdSettings{}.fillRate);
  EXPECT_DOUBLE_EQ(sdks.ads.Settings().rewardedSeconds, AdSettings{}.rewardedSeconds);
  EXPECT_FALSE(sdks.ads.Settings().interactive);
  EXPECT_TRUE(sdks.store.Settings().reachable);
  EXPECT_EQ(sdks.store.Settings().defaultOutcome, PurchaseOutcome::Succeed);
  EXPECT_TRUE(sdks.store.Settings().listings.empty());
}

}  // namespace
}  // namespace plk
