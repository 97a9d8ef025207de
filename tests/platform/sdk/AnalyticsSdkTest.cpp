/*
 * Feeds the analytics SDK good and bad events and checks what it keeps, both in memory and as JSON
 * lines in a temporary folder. The fixture silences the log's echo and clears its history first,
 * so the search for leaked keys sees this test's lines only. A second instance over the same
 * folder then shows that the file outlives the object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace plk {
namespace {

using Json = nlohmann::json;

class AnalyticsSdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Reset();
  }
  void TearDown() override { Log::SetEcho(true); }
  test::TempDir dir{"analytics"};
};

TEST_F(AnalyticsSdkTest, WritesOneLinePerAcceptedEventToFileAndMemory) {
  AnalyticsSdk sdk;
  sdk.SetDataFolder(dir.Path());
  sdk.AddDesignEvent("Before:Init");  // dropped: not initialised
  sdk.Initialize("game-key-value", "secret-key-value");
  sdk.Update(12.5);
  sdk.AddProgressionEvent(ProgressionStatus::Start, "Level 12");
  sdk.AddDesignEvent("AskedRate", 7);
  sdk.AddDesignEvent("RW_Keys:Level7");
  sdk.AddDesignEvent("Bad/Name");                        // dropped: character
  sdk.AddDesignEvent("a:b:c:d:e:f");                     // dropped: six parts
  sdk.AddDesignEvent(std::string(65, 'x'));              // dropped: part too long
  sdk.AddProgressionEvent(ProgressionStatus::Fail, "");  // dropped: empty

  const std::vector<Json> lines = test::JsonLines(dir.File("analytics_events.jsonl"));
  // Eight events were offered. Only the progression start, AskedRate and RW_Keys:Level7 pass, in
  // that order.
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(sdk.Events().size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], Json::parse(sdk.Events()[i]));
  EXPECT_EQ(lines[0],
            (Json{{"t", 12.5}, {"type", "progression"}, {"status", "start"}, {"progression", "Level 12"}}));
  EXPECT_EQ(lines[1]["event"], "AskedRate");
  EXPECT_EQ(lines[1]["value"], 7.0);
  // Without a value argument the field is absent, not zero or null.
  EXPECT_FALSE(lines[2].contains("value"));
  EXPECT_FALSE(Log::Contains("game-key-value") || Log::Contains("secret-key-value"));
  EXPECT_EQ(Json::parse(sdk.DumpJson())["events"].size(), 3u);

  // A later run appends to what is there.
  AnalyticsSdk next;
  next.SetDataFolder(dir.Path());
  next.Initialize("k", "s");
  next.AddDesignEvent("Again");
  // Three earlier lines plus one give four on disk, while the new instance remembers only its own
  // event.
  EXPECT_EQ(test::JsonLines(dir.File("analytics_events.jsonl")).size(), 4u);
  EXPECT_EQ(next.Events().size(), 1u);
}

}  // namespace
}  // namespace plk
