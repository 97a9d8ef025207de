/*
 * Covers the typed variables that remote configuration can change: how they register, update,
 * persist, restore and parse. There is one registry per value type; Update() finds a variable by
 * name in the registry of its type, sets it and stores its text in the preferences, and
 * RestoreAll() later reads those texts back through a parser. The fixture tests use the game's own
 * DVR variables, with DVR::Reset() followed by a restore playing the part of the next launch. The
 * remaining tests pin down the text forms themselves, since stored and fetched values both depend
 * on them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "remoteconfig/DVR.h"
#include "remoteconfig/DynamicVariable.h"

namespace {

using NBSDK::DynamicVariable;

// Registries, preferences and log are static and shared by the tests, so they are cleared before
// each test. Preferences and variables are cleared afterwards too, to leave nothing for other
// tests in the process.
class DynamicVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    plk::Prefs::Reset();
    plk::Log::Reset();
    DVR::Reset();
  }
  void TearDown() override {
    plk::Prefs::Reset();
    DVR::Reset();
  }
  // Each type has its own registry and needs its own parser, so a complete restore takes four
  // calls.
  static void RestoreEveryType() {
    DynamicVariable<bool>::RestoreAll(NBSDK::ParseBool);
    DynamicVariable<std::string>::RestoreAll(NBSDK::ParseString);
    DynamicVariable<int64_t>::RestoreAll(NBSDK::ParseLong);
    DynamicVariable<double>::RestoreAll(NBSDK::ParseDouble);
  }
};

// The end of the warning for an unknown name; the tests put "No dynamic variable named" and the
// name in front of it.
const char* kNoVariable = ". Please click the \"Setup\" button in settings to update your dynamic variables.";

TEST_F(DynamicVariables, TheGameVariablesAreRegisteredInOrderWithTheirDefaults) {
  const auto& ints = DynamicVariable<int64_t>::dynamicVariables().InOrder();
  std::vector<std::pair<std::string, int64_t>> seen;
  for (auto* v : ints) seen.emplace_back(v->Name(), v->value);
  // The order is checked along with names and defaults, so a new integer variable needs a row at
  // its place of registration. F_BOWL_SEGMENT_VALUE is listed here despite its F_ prefix: the
  // declared type picks the registry, not the letter.
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"I_OPEN_GAME_AD_WAIT", 1},
      {"I_INTERSTITIAL_AFTER_FIRST_LEVEL", 0},
      {"I_REWARD_RESETS_TIMER", 1},
      {"I_NEW_BALL_COST", 1000},
      {"I_TENJIN_ID", 0},
      {"I_AD_FREQUENCY_SECONDS", 35},
      {"I_DOUBLEMULTIPLIER_FREQUENCY_LEVELS", 1},
      {"I_KEY_FREQUENCY", 0},
      {"I_BOSS_FREQUENCY", 1},
      {"I_BALL_MENU_REWARD_AMOUNT", 500},
      {"I_NEW_FANCY_COST", 1500},
      {"I_ADS_BETWEEN_LEVELS", 0},
      {"I_RETRIES_BEFORE_ADS", 0},
      {"F_BOWL_SEGMENT_VALUE", 25},
      {"I_AMAZING_POPUP_FREQUENCY", 2},
  };
  EXPECT_EQ(seen, expected);
  std::vector<std::string> strings;
  for (auto* v : DynamicVariable<std::string>::dynamicVariables().InOrder()) strings.push_back(v->Name());
  EXPECT_EQ(strings, (std::vector<std::string>{"S_ASK_RATE_LEVEL", "S_CHEST_GOLD", "S_LEVEL_SEQUENCE",
                                               "S_PRESENT_REWARD", "S_EXP_PER_NEW_BALL", "S_BOSS_SEQUENCE",
                                               "S_NO_ADS_POPUP_LEVEL"}));
  // ROTATION_MAX is the only decimal variable, so the size and the name checked below describe
  // this registry completely.
  ASSERT_EQ(DynamicVariable<double>::dynamicVariables().size(), 1u);
  EXPECT_EQ(DVR::ROTATION_MAX.Name(), "F_ROTATION_MAX");
  EXPECT_DOUBLE_EQ(DVR::ROTATION_MAX, 29.116);
  // The game has no boolean variables; the tests that need one create it locally.
  EXPECT_EQ(DynamicVariable<bool>::dynamicVariables().size(), 0u);
  EXPECT_EQ(std::string(DVR::LEVEL_SEQUENCE), "0_1_2_3_4_5_6_7_8_9_10_11_12");
}

TEST_F(DynamicVariables, AnUpdateIsPersistedAndRestoredAtTheNextLaunch) {
  // One call does two things: it changes the value in memory and writes its text under "DV_" plus
  // the name.
  DynamicVariable<int64_t>::Update("I_NEW_BALL_COST", 1200);
  EXPECT_EQ(static_cast<int64_t>(DVR::NEW_BALL_COST), 1200);
  EXPECT_EQ(plk::Prefs::GetString("DV_I_NEW_BALL_COST"), "1200");
  DynamicVariable<double>::Update("F_ROTATION_MAX", 31.5);
  DynamicVariable<std::string>::Update("S_CHEST_GOLD", "1_2_3");
  DynamicVariable<int64_t>::Update("I_KEY_FREQUENCY", -3);
  EXPECT_EQ(plk::Prefs::GetString("DV_F_ROTATION_MAX"), "31.5");
  EXPECT_EQ(plk::Prefs::GetString("DV_I_KEY_FREQUENCY"), "-3");

  // Resets the variables only. The stored texts survive, which is what the restore below depends
  // on.
  DVR::Reset();  // the next launch starts from the defaults
  EXPECT_EQ(static_cast<int64_t>(DVR::NEW_BALL_COST), 1000);
  RestoreEveryType();
  EXPECT_EQ(static_cast<int64_t>(DVR::NEW_BALL_COST), 1200);
  EXPECT_DOUBLE_EQ(DVR::ROTATION_MAX, 31.5);
  EXPECT_EQ(std::string(DVR::CHEST_GOLD), "1_2_3");
  EXPECT_EQ(static_cast<int64_t>(DVR::KEY_FREQUENCY), -3);
  EXPECT_EQ(static_cast<int64_t>(DVR::AD_FREQUENCY_SECONDS), 35);  // never stored: default
  // Most variables have nothing stored at this point. That is normal and must not produce
  // warnings.
  EXPECT_EQ(plk::Log::History().size(), 0u);
}

TEST_F(DynamicVariables, FetchedValuesOutliveTheProcessThroughThePreferenceFile) {
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("plk_dv_" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(file);
  plk::Prefs::SetFile(file.string());
  DynamicVariable<int64_t>::Update("I_AD_FREQUENCY_SECONDS", 45);
  DynamicVariable<double>::Update("F_ROTATION_MAX", 31.5);
  DynamicVariable<std::string>::Update("S_CHEST_GOLD", "5_10");
  // Fatal on failure, since the rest of the test would otherwise read a file that was not written.
  ASSERT_TRUE(plk::Prefs::Flush());

  DVR::Reset();  // a new launch: defaults, then the file, then the restore
  // Loads the file anew, so the values checked below come from disk and not from the store left in
  // memory.
  plk::Prefs::SetFile(file.string());
  RestoreEveryType();
  EXPECT_EQ(static_cast<int64_t>(DVR::AD_FREQUENCY_SECONDS), 45);
  EXPECT_DOUBLE_EQ(DVR::ROTATION_MAX, 31.5);
  EXPECT_EQ(std::string(DVR::CHEST_GOLD), "5_10");
  plk::Prefs::Reset();
  std::filesystem::remove(file);
}

TEST_F(DynamicVariables, AnUpdateOfAnUnknownNameWarnsAndChangesNothing) {
  // The registry is chosen by type: the integer's name is unknown to the double registry.
  DynamicVariable<double>::Update("I_NEW_BALL_COST", 1200.0);
  // A whole number is not converted for a decimal variable; the integer registry simply has no
  // such name.
  DynamicVariable<int64_t>::Update("F_ROTATION_MAX", 30);
  DynamicVariable<int64_t>::Update("i_new_ball_cost", 1);  // names are case-sensitive
  EXPECT_EQ(static_cast<int64_t>(DVR::NEW_BALL_COST), 1000);
  EXPECT_DOUBLE_EQ(DVR::ROTATION_MAX, 29.116);
  // An unknown name must not be stored either, or the refused value could come back at a later
  // restore.
  EXPECT_FALSE(plk::Prefs::HasKey("DV_I_NEW_BALL_COST"));
  EXPECT_FALSE(plk::Prefs::HasKey("DV_F_ROTATION_MAX"));
  const auto& lines = plk::Log::History();
  // Fatal on a wrong count, because the lines below index into the list.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, plk::LogLevel::Warning);
  EXPECT_EQ(lines[0].text, std::string("No dynamic variable named I_NEW_BALL_COST") + kNoVariable);
  EXPECT_EQ(lines[1].text, std::string("No dynamic variable named F_ROTATION_MAX") + kNoVariable);
}

TEST_F(DynamicVariables, ADuplicateNameWarnsAndStaysOutOfTheRegistry) {
  {
    // The first variable registered under a name keeps it. The second one still works as an object
    // with its own value, 7, but updates by name do not reach it.
    DynamicVariable<int64_t> duplicate("I_NEW_BALL_COST", 7);
    ASSERT_EQ(plk::Log::History().size(), 1u);
    EXPECT_EQ(plk::Log::History()[0].text,
              "A dynamic variable with name I_NEW_BALL_COST already exists. Please carefully remove any "
              "duplicate before going live.");
    DynamicVariable<int64_t>::Update("I_NEW_BALL_COST", 1200);
    EXPECT_EQ(static_cast<int64_t>(DVR::NEW_BALL_COST), 1200);
    EXPECT_EQ(static_cast<int64_t>(duplicate), 7);
  }
  // The same name in another type's registry is its own variable; it leaves when it dies.
  {
    DynamicVariable<bool> flag("I_NEW_BALL_COST", false);
    DynamicVariable<bool>::Update("I_NEW_BALL_COST", true);
    EXPECT_TRUE(flag);
    // Registries are separate by type, but the preference key carries no type: the boolean's text
    // now stands where the integer's "1200" was stored.
    EXPECT_EQ(plk::Prefs::GetString("DV_I_NEW_BALL_COST"), "True");
    EXPECT_EQ(static_cast<int64_t>(DVR::NEW_BALL_COST), 1200);
  }
  EXPECT_EQ(DynamicVariable<bool>::dynamicVariables().size(), 0u);
  // The duplicate's end of life must not take the entry of the real variable with it, so the
  // registry still has to point at DVR::NEW_BALL_COST.
  EXPECT_EQ(DynamicVariable<int64_t>::dynamicVariables().Find("I_NEW_BALL_COST"), &DVR::NEW_BALL_COST);
}

TEST_F(DynamicVariables, BooleansPersistAsTrueOrFalseAndParseInAnyCase) {
  DynamicVariable<bool> flag("B_TEST_FLAG", false);
  DynamicVariable<bool>::Update("B_TEST_FLAG", false);  // written even when unchanged
  EXPECT_EQ(plk::Prefs::GetString("DV_B_TEST_FLAG"), "False");
  for (const char* stored : {"True", "true", "TRUE", "tRuE"}) {
    SCOPED_TRACE(stored);
    // Set back to false each time; otherwise the first success would let the remaining spellings
    // pass without being parsed.
    flag.value = false;
    plk::Prefs::SetString("DV_B_TEST_FLAG", stored);
    DynamicVariable<bool>::RestoreAll(NBSDK::ParseBool);
    EXPECT_TRUE(flag);
  }
}

TEST_F(DynamicVariables, ADamagedStoredValueIsSkippedAndTheRestStillRestore) {
  plk::Prefs::SetString("DV_I_OPEN_GAME_AD_WAIT", "7");
  // The whole text has to be a number: "12x" is refused and not read as 12, so the default of 1000
  // stays.
  plk::Prefs::SetString("DV_I_NEW_BALL_COST", "12x");  // before the good ones after it
  plk::Prefs::SetString("DV_I_AD_FREQUENCY_SECONDS", "45");
  plk::Prefs::SetString("DV_F_ROTATION_MAX", "thirty");
  RestoreEveryType();
  EXPECT_EQ(static_cast<int64_t>(DVR::OPEN_GAME_AD_WAIT), 7);
  EXPECT_EQ(static_cast<int64_t>(DVR::NEW_BALL_COST), 1000);
  EXPECT_EQ(static_cast<int64_t>(DVR::AD_FREQUENCY_SECONDS), 45);
  EXPECT_DOUBLE_EQ(DVR::ROTATION_MAX, 29.116);
  // One warning for each of the two damaged values, and none for the good ones.
  EXPECT_EQ(plk::Log::History().size(), 2u);
  EXPECT_TRUE(plk::Log::Contains("DV_I_NEW_BALL_COST"));
  EXPECT_TRUE(plk::Log::Contains("DV_F_ROTATION_MAX"));
}

// Values are stored as texts: a key of another type (a hand-edited file) is no value of ours,
// also for a text variable, which would otherwise read it as "".
TEST_F(DynamicVariables, AStoredValueOfAnotherTypeKeepsTheDefaultWithAWarning) {
  plk::Prefs::SetInt("DV_S_CHEST_GOLD", 7);
  // 12 would be a fine value for this variable; it is refused only because it is stored as an
  // integer and not as text.
  plk::Prefs::SetInt("DV_I_NEW_BALL_COST", 12);
  plk::Prefs::SetString("DV_I_AD_FREQUENCY_SECONDS", "45");
  RestoreEveryType();
  EXPECT_EQ(static_cast<std::string>(DVR::CHEST_GOLD), "10_25_30_35_50_75_100_150_300");
  EXPECT_EQ(static_cast<int64_t>(DVR::NEW_BALL_COST), 1000);
  EXPECT_EQ(static_cast<int64_t>(DVR::AD_FREQUENCY_SECONDS), 45);
  EXPECT_EQ(plk::Log::History().size(), 2u);
  EXPECT_TRUE(plk::Log::Contains("DV_S_CHEST_GOLD"));
  EXPECT_TRUE(plk::Log::Contains("DV_I_NEW_BALL_COST"));
}

TEST(DynamicVariableText, DoublesRoundTripThroughTheirText) {
  for (double v : {29.116, 31.5, 30.0, -12.7, 0.0, 1e20, 1e-5, 0.0001, 123456.789012345, 1.0 / 3.0}) {
    SCOPED_TRACE(v);
    std::string text = NBSDK::ValueText(v);
    auto back = NBSDK::ParseDouble(text);
    ASSERT_TRUE(back.has_value()) << text;
    // The text holds 15 significant digits, so the value read back may differ slightly. The
    // tolerance grows with the value, and for 0.0 it is zero, which demands an exact result.
    EXPECT_NEAR(*back, v, std::abs(v) * 1e-14);
  }
  // The stored form drops a trailing ".0" and writes exponents with a capital E, a sign and at
  // least two digits. A decimal variable of 30.0 is thus stored as "30", which ParseDouble reads
  // back without trouble, although the same text from the configuration counts as a whole number.
  EXPECT_EQ(NBSDK::ValueText(29.116), "29.116");
  EXPECT_EQ(NBSDK::ValueText(30.0), "30");
  EXPECT_EQ(NBSDK::ValueText(1e20), "1E+20");
  EXPECT_EQ(NBSDK::ValueText(1e-5), "1E-05");
  EXPECT_EQ(NBSDK::ValueText(1.0 / 3.0), "0.333333333333333");
}

// Whole numbers never silently lose an exponent or a fraction: such a text is not an integer.
TEST(DynamicVariableText, IntegerTextsAreWholeDecimalsOnly) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  // The limits are tested from both sides: 9223372036854775807 is the largest 64-bit value and is
  // accepted, while one more is refused instead of wrapping or clamping. 4294967297 is 2^32 + 1
  // and would become 1 if it passed through 32 bits.
  const Case cases[] = {
      {"1200", 1200},
      {"-3", -3},
      {"+5", 5},
      {"0", 0},
      {"4294967297", 4294967297LL},
      {"9223372036854775807", INT64_MAX},
      {"1e3", std::nullopt},
      {"1E3", std::nullopt},
      {"1.0", std::nullopt},
      {"30.0", std::nullopt},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"+-1", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NBSDK::ParseLong(c.text), c.value);
  }
  // The decimal parser does accept exponents, but only finite numbers with a point as the
  // separator.
  EXPECT_EQ(NBSDK::ParseDouble("1e3"), 1000.0);
  EXPECT_EQ(NBSDK::ParseDouble("1.0e3"), 1000.0);
  EXPECT_EQ(NBSDK::ParseDouble("nan"), std::nullopt);
  EXPECT_EQ(NBSDK::ParseDouble("Infinity"), std::nullopt);
  EXPECT_EQ(NBSDK::ParseDouble("1,5"), std::nullopt);
}

TEST(DynamicVariableText, ConfigurationNumbersAreTypedByHowTheyAreWritten) {
  using NBSDK::NumberKind;
  struct Case {
    const char* text;
    NumberKind kind;
  };
  // The writing decides, not the value: a point or an exponent makes a number Decimal, so "30.0"
  // and "1e3" are not Whole. The refused texts are those JSON's number grammar does not allow,
  // such as a leading zero or a bare point. "+1" is among them, although ParseLong accepts a plus
  // sign.
  const Case cases[] = {
      {"30", NumberKind::Whole},      {"-12", NumberKind::Whole},     {"4294967297", NumberKind::Whole},
      {"30.0", NumberKind::Decimal},  {"1e3", NumberKind::Decimal},   {"1E+3", NumberKind::Decimal},
      {"1.0e3", NumberKind::Decimal}, {"-0.5", NumberKind::Decimal},  {"", NumberKind::NotANumber},
      {"01", NumberKind::NotANumber}, {"1.", NumberKind::NotANumber}, {".5", NumberKind::NotANumber},
      {"1e", NumberKind::NotANumber}, {"+1", NumberKind::NotANumber}, {"1x", NumberKind::NotANumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NBSDK::ClassifyNumberText(c.text), c.kind);
  }
}

TEST_F(DynamicVariables, NumbersReachTheRegistryOfHowTheyAreWritten) {
  struct Case {
    const char* label;
    const char* name;
    const char* text;
    int64_t ballCost;
    double rotation;
    // True when the number was sent to a registry that does not hold the name; the variables then
    // keep their defaults.
    bool warned;
  };
  // No conversion happens between the types. "1200.0" does not reach the integer I_NEW_BALL_COST,
  // and "30" does not reach the decimal F_ROTATION_MAX, which stays at 29.116, while "30.0" does.
  // A whole number too large for 64 bits ends in the same warning instead of being stored cut
  // down.
  const Case cases[] = {
      {"whole to an integer", "I_NEW_BALL_COST", "1200", 1200, 29.116, false},
      {"2^32 + 1 kept whole", "I_NEW_BALL_COST", "4294967297", 4294967297LL, 29.116, false},
      {"an exponent is a decimal number, never 0 or 1", "I_NEW_BALL_COST", "1e3", 1000, 29.116, true},
      {"a decimal point", "I_NEW_BALL_COST", "1200.0", 1000, 29.116, true},
      {"too big for 64 bits", "I_NEW_BALL_COST", "9223372036854775808", 1000, 29.116, true},
      {"whole to a decimal variable", "F_ROTATION_MAX", "30", 1000, 29.116, true},
      {"decimal point", "F_ROTATION_MAX", "30.0", 1000, 30.0, false},
      {"exponent with a decimal point", "F_ROTATION_MAX", "1.0e3", 1000, 1000.0, false},
      {"exponent without one", "F_ROTATION_MAX", "1e3", 1000, 1000.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DVR::Reset();
    plk::Log::Reset();
    // The result tells whether the text is a usable number, not whether a variable changed; it is
    // true for the rows that only produce a warning as well.
    EXPECT_TRUE(NBSDK::UpdateFromNumberText(c.name, c.text));
    EXPECT_EQ(static_cast<int64_t>(DVR::NEW_BALL_COST), c.ballCost);
    EXPECT_DOUBLE_EQ(DVR::ROTATION_MAX, c.rotation);
    EXPECT_EQ(plk::Log::Contains(std::string("No dynamic variable named ") + c.name), c.warned);
  }
  EXPECT_FALSE(NBSDK::UpdateFromNumberText("I_NEW_BALL_COST", "12x"));
  // Well formed as a number, but beyond the range of a double, so it is refused like a malformed
  // text.
  EXPECT_FALSE(NBSDK::UpdateFromNumberText("F_ROTATION_MAX", "1e999"));
}

}  // namespace
