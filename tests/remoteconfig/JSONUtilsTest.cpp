/*
 * Feeds JSON answers to the extractor and checks three results: the cohort identifier it returns,
 * the dynamic variables it changes and the lines it logs. The type of a JSON value picks the
 * registry in which its name is looked up, so the right name with the wrong type finds nothing.
 * Registries, preferences and log are process-wide, and the tests reset what they touch so that
 * one body cannot influence the next. Comparing complete snapshots also catches a variable that
 * changed when it should not have.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "remoteconfig/DVR.h"
#include "remoteconfig/JSONUtils.h"

namespace {

using NBSDK::DynamicVariable;
using NBSDK::JSONUtils;

// Every variable's text, by registry and name.
std::map<std::string, std::string> Snapshot() {
  // The prefix names the registry, so two variables of the same name but different types would
  // keep separate entries.
  std::map<std::string, std::string> out;
  for (auto* v : DynamicVariable<bool>::dynamicVariables().InOrder()) out["b:" + v->Name()] = v->ToString();
  for (auto* v : DynamicVariable<int64_t>::dynamicVariables().InOrder())
    out["i:" + v->Name()] = v->ToString();
  for (auto* v : DynamicVariable<double>::dynamicVariables().InOrder()) out["d:" + v->Name()] = v->ToString();
  for (auto* v : DynamicVariable<std::string>::dynamicVariables().InOrder())
    out["s:" + v->Name()] = v->ToString();
  return out;
}

const std::string kNoVariable = "No dynamic variable named ";
const std::string kParseError = "There was an error trying to parse json \"";

// One answer body with everything it may cause. An empty `changed` means no variable moves, and an
// empty `logged` means the log must stay empty, not merely that nothing is checked.
struct Case {
  const char* label;
  const char* body;
  const char* id;                              // returned cohort identifier
  std::map<std::string, std::string> changed;  // by Snapshot key; the rest must not change
  std::vector<std::string> logged;             // fragments of the log
};

TEST(JSONUtils, AppliesAnswersByTheJsonTypeOfEachValue) {
  // A number's spelling decides its type: 30 is an integer and misses the decimal F_ROTATION_MAX,
  // while 30.0 and 1e3 are decimals and reach it. 9223372036854775808 is one more than a signed
  // 64-bit integer holds, so it counts as a decimal and misses its integer variable. Members apply
  // in document order, so an error partway keeps what came before it: with a null third,
  // I_KEY_FREQUENCY is already 4 and I_NEW_BALL_COST stays untouched.
  const Case cases[] = {
      {"the example answer",
       R"({"res": {"s_id": "042", "I_AD_FREQUENCY_SECONDS": 45, "F_ROTATION_MAX": 31.5,
                   "S_CHEST_GOLD": "1_2_3"}})",
       "042",
       {{"i:I_AD_FREQUENCY_SECONDS", "45"}, {"d:F_ROTATION_MAX", "31.5"}, {"s:S_CHEST_GOLD", "1_2_3"}},
       {}},
      {"names are upper-cased",
       R"({"res": {"i_new_ball_cost": 1200}})",
       "000",
       {{"i:I_NEW_BALL_COST", "1200"}},
       {}},
      {"S_ID is a variable name, not the cohort",
       R"({"res": {"S_ID": "9"}})",
       "000",
       {},
       {kNoVariable + "S_ID."}},
      {"a whole number never reaches a decimal variable",
       R"({"res": {"F_ROTATION_MAX": 30}})",
       "000",
       {},
       {kNoVariable + "F_ROTATION_MAX."}},
      {"a decimal point makes it a decimal",
       R"({"res": {"F_ROTATION_MAX": 30.0}})",
       "000",
       {{"d:F_ROTATION_MAX", "30"}},
       {}},
      {"a decimal never reaches an integer variable",
       R"({"res": {"F_BOWL_SEGMENT_VALUE": 25.0}})",
       "000",
       {},
       {kNoVariable + "F_BOWL_SEGMENT_VALUE."}},
      {"an exponent makes it a decimal, never 0",
       R"({"res": {"I_AD_FREQUENCY_SECONDS": 1e3, "F_ROTATION_MAX": 1e3}})",
       "000",
       {{"d:F_ROTATION_MAX", "1000"}},
       {kNoVariable + "I_AD_FREQUENCY_SECONDS."}},
      {"past the 64-bit range a whole number is a decimal",
       R"({"res": {"I_NEW_BALL_COST": 9223372036854775808}})",
       "000",
       {},
       {kNoVariable + "I_NEW_BALL_COST."}},
      {"a boolean finds no integer variable",
       R"({"res": {"I_KEY_FREQUENCY": true}})",
       "000",
       {},
       {kNoVariable + "I_KEY_FREQUENCY."}},
      {"arrays and objects are reported and skipped",
       R"({"res": {"S_CHEST_GOLD": [1, 2], "S_BOSS_SEQUENCE": {"a": 1}, "I_KEY_FREQUENCY": 4}})",
       "000",
       {{"i:I_KEY_FREQUENCY", "4"}},
       {"Cannot recognize standard type Array : please get in touch with your publishing manager.",
        "Cannot recognize standard type Object : please get in touch with your publishing manager."}},
      {"an array body", R"([{"res": {"I_KEY_FREQUENCY": 4}}])", "000", {}, {kParseError}},
      {"no res",
       R"({"result": {"I_KEY_FREQUENCY": 4}})",
       "000",
       {},
       {"Result field \"res\" could not be found in the JSON string. JSON string given : "
        R"({"result": {"I_KEY_FREQUENCY": 4}})"}},
      {"not JSON at all",
       "<html>bad gateway</html>",
       "000",
       {},
       {kParseError + "<html>bad gateway</html>\". Error was "}},
      {"res that is not an object", R"({"res": [1]})", "000", {}, {kParseError}},
      {"a null member stops the rest",
       R"({"res": {"s_id": "777", "I_KEY_FREQUENCY": 4, "I_BOSS_FREQUENCY": null, "I_NEW_BALL_COST": 5}})",
       "777",
       {{"i:I_KEY_FREQUENCY", "4"}},
       {kParseError}},
      {"an s_id that is not a string stops the rest",
       R"({"res": {"I_KEY_FREQUENCY": 4, "s_id": 5, "I_NEW_BALL_COST": 5}})",
       "000",
       {{"i:I_KEY_FREQUENCY", "4"}},
       {kParseError}},
      {"document order: the later member wins",
       R"({"res": {"s_id": "001", "I_KEY_FREQUENCY": 4, "s_id": "002"}})",
       "002",
       {{"i:I_KEY_FREQUENCY", "4"}},
       {}},
  };
  // Many cases provoke errors on purpose; without the echo they do not clutter the test output,
  // and the history still records them.
  plk::Log::SetEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DVR::Reset();
    plk::Prefs::Reset();
    plk::Log::Reset();
    // Taken after the resets, so it holds the defaults; the case's changes are then laid over it
    // to give the complete expected state.
    std::map<std::string, std::string> expected = Snapshot();
    for (const auto& [key, text] : c.changed) expected[key] = text;
    EXPECT_EQ(JSONUtils::ExtractIDAndUpdateDynamicVariables(c.body), c.id);
    EXPECT_EQ(Snapshot(), expected);
    for (const std::string& fragment : c.logged) EXPECT_TRUE(plk::Log::Contains(fragment)) << fragment;
    if (c.logged.empty()) {
      EXPECT_TRUE(plk::Log::History().empty());
    }
  }
  // Puts the shared state back for whichever test runs next in this process.
  DVR::Reset();
  plk::Prefs::Reset();
  plk::Log::SetEcho(true);
}

TEST(JSONUtils, AppliedValuesArePersisted) {
  plk::Prefs::Reset();
  JSONUtils::ExtractIDAndUpdateDynamicVariables(
      R"({"res": {"i_new_ball_cost": 1200, "F_ROTATION_MAX": 30.25}})");
  // The stored key is "DV_" plus the upper-cased name, even though the answer spelled this one in
  // lower case.
  EXPECT_EQ(plk::Prefs::GetString("DV_I_NEW_BALL_COST"), "1200");
  EXPECT_EQ(plk::Prefs::GetString("DV_F_ROTATION_MAX"), "30.25");
  DVR::Reset();
  plk::Prefs::Reset();
}

TEST(JSONUtils, AHugeBodyIsQuotedShortInTheLog) {
  plk::Log::SetEcho(false);
  plk::Log::Reset();
  // An opening bracket, 100,000 spaces and an x make 100,002 characters of invalid JSON, so the
  // parse error has a huge body to quote.
  std::string body = "[" + std::string(100000, ' ') + "x";
  JSONUtils::ExtractIDAndUpdateDynamicVariables(body);
  // Has to stop the test when it fails, because back() on an empty history is undefined.
  ASSERT_FALSE(plk::Log::History().empty());
  EXPECT_LT(plk::Log::History().back().text.size(), 3000u);
  plk::Log::SetEcho(true);
}

}  // namespace
