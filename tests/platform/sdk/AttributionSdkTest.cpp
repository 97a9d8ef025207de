/*
 * Drives the attribution SDK through opting in, connecting, sending and opting out, then reads
 * back the JSON lines it wrote. A second test joins it to the ad mediation SDK, whose simulated
 * clock carries one interstitial from request to close. Between them they pin down when an event
 * is recorded, how often, and that the key stays out of every output.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace plk {
namespace {

using Json = nlohmann::json;

class AttributionSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Reset();
  }
  void TearDown() override { Log::SetEcho(true); }
  test::TempDir dir{"attribution"};
};

TEST_F(AttributionSdkTest, SendsOnlyWhenOptedInHoldsEventsUntilConnectAndNeverShowsItsKey) {
  const std::string key = "K3Y0123456789ABCDEFGHIJKLMNOPQRS";
  AttributionSdk sdk;
  sdk.SetDataFolder(dir.Path());
  AttributionInstance& tj = sdk.GetInstance(key);
  // Looking up the same key returns the same object, so a reference taken once stays the one in
  // use.
  EXPECT_EQ(&tj, &sdk.GetInstance(key));
  tj.AppendAppSubversion(42);
  tj.OptIn();
  tj.SendEvent("LevelStart", "1");  // before connect: held
  EXPECT_TRUE(sdk.Events().empty());
  tj.Connect();
  tj.SendEvent("InterstitialWatched");
  tj.SendEvent("AskedRate", "7.5");  // dropped: not an integer
  tj.Transaction("no_ads", "USD", 1, 1.99, "", "{purchase data}", "c2lnbmF0dXJl");
  tj.Transaction("no_ads", "USD", 0, 1.99, "", "{}", "");  // dropped: quantity
  tj.OptOut();
  tj.SendEvent("AfterOptOut", "3");

  const std::vector<Json> lines = test::JsonLines(dir.File("attribution_events.jsonl"));
  // Connect writes its own record first, the held LevelStart follows, then the valid event and the
  // valid transaction.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["type"], "connect");
  EXPECT_EQ(lines[1]["name"], "LevelStart");
  EXPECT_EQ(lines[1]["value"], "1");
  EXPECT_EQ(lines[1]["app_subversion"], 42);
  EXPECT_EQ(lines[2]["name"], "InterstitialWatched");
  EXPECT_FALSE(lines[2].contains("value"));
  EXPECT_EQ(lines[3]["type"], "transaction");
  EXPECT_EQ(lines[3]["quantity"], 1);
  EXPECT_EQ(lines[3]["signature"], "c2lnbmF0dXJl");

  const std::string file = FileIO::ReadText(dir.File("attribution_events.jsonl")).value_or("");
  EXPECT_EQ(file.find(key), std::string::npos);
  EXPECT_EQ(sdk.DumpJson().find(key), std::string::npos);
  for (const LogLine& l : Log::History()) EXPECT_EQ(l.text.find(key), std::string::npos) << l.text;
  EXPECT_FALSE(sdk.GetInstance("").IsConnected());
}

TEST_F(AttributionSdkTest, ReportsAdRevenueOncePerImpressionAfterResubscribing) {
  AdSettings s;
  s.initSeconds = 0.1;
  // Equal bounds fix the load time, and the two rates below remove chance. Initialisation is due
  // at 0.1, before the update to 0.2, and a load requested at 0.2 is due by 0.3, before the update
  // to 0.4.
  s.loadSecondsMin = s.loadSecondsMax = 0.1;
  s.fillRate = 1;
  s.failToPlayRate = 0;
  s.interstitialCloseDelaySeconds = 1;
  AdMediationSdk ads(s);
  AttributionSdk sdk;
  AttributionInstance& tj = sdk.GetInstance("KEY");
  tj.Connect();
  tj.SubscribeAdImpressions(ads);
  tj.SubscribeAdImpressions(ads);  // a reconnect subscribes again
  ads.Initialize({"unit-b"});
  ads.LoadNetworkAdapters(AdFormat::Interstitial, {"unit-i"});
  ads.Update(0.2);
  ads.RequestInterstitial("unit-i");
  ads.Update(0.4);
  ads.ShowInterstitial("unit-i");
  ads.Update(0.5);
  ads.Update(5);
  // If the second subscription counted separately, the one impression would be recorded twice and
  // the size would be 3.
  ASSERT_EQ(sdk.Events().size(), 2u);  // connect, one impression
  const Json impression = Json::parse(sdk.Events()[1]);
  EXPECT_EQ(impression["type"], "ad_impression");
  EXPECT_EQ(impression["ad_format"], "interstitial");
  EXPECT_GT(impression["revenue"].get<double>(), 0);
}

}  // namespace
}  // namespace plk
