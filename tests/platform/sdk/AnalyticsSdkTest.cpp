#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace plk {
namespace {

using Json = nlohmann::json;

std::vector<Json> FileLines(const std::string& path) {
  std::vector<Json> lines;
  std::istringstream in(FileIO::ReadText(path).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Reset();
  }
  void TearDown() override { Log::SetEcho(true); }
  test::TempDir dir{"journal"};
};

TEST_F(JournalTest, AnalyticsWritesOneLinePerAcceptedEventToFileAndMemory) {
  AnalyticsSdk sdk;
  sdk.SetDataFolder(dir.Path());
  sdk.AddDesignEvent("Before:Init");  // dropped: not initialised
  sdk.Initialize("game-key-value", "secret-key-value");
  sdk.Update(12.5);
  sdk.AddProgressionEvent(ProgressionStatus::Start, "Level 12");
  sdk.AddDesignEvent("AskedRate", 7);
  sdk.AddDesignEvent("RW_Keys:Level7");
  sdk.AddDesignEvent("Bad/Name");                 // dropped: character
  sdk.AddDesignEvent("a:b:c:d:e:f");              // dropped: six parts
  sdk.AddDesignEvent(std::string(65, 'x'));       // dropped: part too long
  sdk.AddProgressionEvent(ProgressionStatus::Fail, "");  // dropped: empty

  const std::vector<Json> lines = FileLines(dir.File("analytics_events.jsonl"));
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(sdk.Events().size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], Json::parse(sdk.Events()[i]));
  EXPECT_EQ(lines[0], (Json{{"t", 12.5}, {"type", "progression"}, {"status", "start"}, {"progression", "Level 12"}}));
  EXPECT_EQ(lines[1]["event"], "AskedRate");
  EXPECT_EQ(lines[1]["value"], 7.0);
  EXPECT_FALSE(lines[2].contains("value"));
  EXPECT_FALSE(Log::Contains("game-key-value") || Log::Contains("secret-key-value"));
  EXPECT_EQ(Json::parse(sdk.DumpJson())["events"].size(), 3u);

  // A later run appends to what is there.
  AnalyticsSdk next;
  next.SetDataFolder(dir.Path());
  next.Initialize("k", "s");
  next.AddDesignEvent("Again");
  EXPECT_EQ(FileLines(dir.File("analytics_events.jsonl")).size(), 4u);
  EXPECT_EQ(next.Events().size(), 1u);
}

TEST_F(JournalTest, AttributionSendsOnlyWhenOptedInHoldsEventsUntilConnectAndNeverShowsItsKey) {
  const std::string key = "K3Y0123456789ABCDEFGHIJKLMNOPQRS";
  AttributionSdk sdk;
  sdk.SetDataFolder(dir.Path());
  AttributionInstance& tj = sdk.GetInstance(key);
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

  const std::vector<Json> lines = FileLines(dir.File("attribution_events.jsonl"));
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

TEST_F(JournalTest, AttributionReportsAdRevenueOncePerImpressionAfterResubscribing) {
  AdSettings s;
  s.initSeconds = 0.1;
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
  ASSERT_EQ(sdk.Events().size(), 2u);  // connect, one impression
  const Json impression = Json::parse(sdk.Events()[1]);
  EXPECT_EQ(impression["type"], "ad_impression");
  EXPECT_EQ(impression["ad_format"], "interstitial");
  EXPECT_GT(impression["revenue"].get<double>(), 0);
}

}  // namespace
}  // namespace plk
