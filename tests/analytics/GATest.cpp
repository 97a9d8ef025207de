/*
 * Calls the GA functions and reads back what the test SDK recorded in its analytics and
 * attribution lists, along with the log. Most checks look at the last event of a list, so they
 * must follow the call they test with no other event in between. Consent is accepted first, except
 * where a test switches analytics off.
 */
#include "analytics/GA.h"
#include "monetisation/PersistentData.h"
#include "tests/game/GameFixture.h"

namespace {

const std::deque<std::string>& AnalyticsLines() {
  return Services::sdk().analytics.Events();
}
const std::deque<std::string>& AttributionLines() {
  return Services::sdk().attribution.Events();
}

TEST_F(GameTest, CustomEventsCarryTheTruncatedValueOrNone) {
  StartAndAccept();
  GA::LogCustom("AskedRate", 7);
  EXPECT_TRUE(plk::Log::Contains("**** GA **** :: AskedRate  val: 7"));
  // Attribution carries the value as a quoted string, so the quotes are part of the search;
  // analytics is searched for the bare digit.
  EXPECT_NE(AttributionLines().back().find("\"AskedRate\""), std::string::npos);
  EXPECT_NE(AttributionLines().back().find("\"7\""), std::string::npos) << AttributionLines().back();
  EXPECT_NE(AnalyticsLines().back().find("\"AskedRate\""), std::string::npos);
  EXPECT_NE(AnalyticsLines().back().find("7"), std::string::npos) << AnalyticsLines().back();

  // Negative values stand for no value, and the field must be left out altogether. -1.5 also
  // covers a fraction that truncates to -1.
  for (float v : {-1.0f, -1.5f}) {
    GA::LogCustom("InterstitialWatched", v);
    EXPECT_EQ(AttributionLines().back().find("\"value\""), std::string::npos)
        << v << ": " << AttributionLines().back();
    EXPECT_EQ(AnalyticsLines().back().find("\"value\""), std::string::npos)
        << v << ": " << AnalyticsLines().back();
  }
}

TEST_F(GameTest, LevelStartNamesTheLevelAndMirrorsIt) {
  StartAndAccept();
  GA::LogLevelStart(12);
  EXPECT_NE(AnalyticsLines().back().find("\"Level 12\""), std::string::npos) << AnalyticsLines().back();
  EXPECT_NE(AttributionLines().back().find("\"LevelStart\""), std::string::npos);
  EXPECT_NE(AttributionLines().back().find("\"12\""), std::string::npos) << AttributionLines().back();
  EXPECT_TRUE(plk::Log::Contains("== LEVEL START: 12"));
}

TEST_F(GameTest, WithoutAnalyticsConsentNothingIsSentOrLogged) {
  // Start is used here because the analytics choice has to be saved before PlayBtn accepts.
  Start();
  core_->gdprManager->persistantData->SaveAnalyticsOff();
  core_->gdprManager->PlayBtn();
  Run(1);
  GA::LogCustom("AskedRate", 7);
  GA::LogLevelComplete(3);
  GA::LogSetStarted(1);
  EXPECT_TRUE(AnalyticsLines().empty());
  EXPECT_TRUE(AttributionLines().empty());
  EXPECT_FALSE(plk::Log::Contains("**** GA ****"));
}

TEST_F(GameTest, AttributionReconnectsOnResumeWithConsent) {
  StartAndAccept();
  // Startup may already have connected, so the checks compare against this count.
  int connects = Count(AttributionLines(), "\"connect\"");
  scene_->SendPause(true);
  EXPECT_EQ(Count(AttributionLines(), "\"connect\""), connects);
  scene_->SendPause(false);
  EXPECT_EQ(Count(AttributionLines(), "\"connect\""), connects + 1);
}

}  // namespace
