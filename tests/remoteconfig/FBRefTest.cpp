/*
 * Checks how tuning values travel from built-in defaults or fetched variables into an FBRef, and
 * on into the save record, the global tables and the debug text. A test puts values in with
 * DynamicVariable::Update and then calls StartServices, or it drives the fixture's object directly
 * through Setup or UpdateValues2. The fixture's fire, record, saves and debugText show the
 * results. Fetches must come before the start that is meant to apply them. The tests with a table
 * of cases also renew the variables and the record for each case, so that no value leaks into the
 * next one.
 */
#include <cmath>

#include "common/FBRef.h"
#include "platform/Log.h"
#include "tests/game/TuningFixture.h"

namespace {

using TuningParameters = TuningFixture;
using NBSDK::DynamicVariable;

// The constructed values differ from the defaults that Setup applies: the tilt is 29.116 here and
// 29 after Setup, the key frequency goes from 1 to 0 and the boss frequency from 0 to 1. The next
// test can therefore tell applied defaults from untouched fields.
TEST_F(TuningParameters, ConstructionGivesTheInitialValues) {
  FBRef initial;
  EXPECT_FLOAT_EQ(initial.rotation_max, 29.116f);
  EXPECT_EQ(initial.boss_frequency, 0);
  EXPECT_EQ(initial.key_frequency, 1);
  EXPECT_EQ(initial.open_game_ad_wait, 1);
  EXPECT_EQ(initial.level_sequence, "");
  EXPECT_EQ(initial.boss_sequence, "");
  EXPECT_FALSE(initial.isReady);
}

TEST_F(TuningParameters, SetupWithDefaultsOnAFirstRun) {
  int ballEXPBuilt = 0, meterRefreshed = 0;
  // Starts as true so that the final check for false proves the callback was handed false.
  bool meterBounce = true;
  fire.links.setupBallEXP = [&] { ++ballEXPBuilt; };
  fire.links.updateMeter = [&](bool bounce) { ++meterRefreshed, meterBounce = bounce; };
  fire.Setup();

  EXPECT_EQ(gv::tuning, &fire);
  EXPECT_FLOAT_EQ(fire.rotation_max, 29.0f);
  EXPECT_EQ(fire.key_frequency, 0);
  EXPECT_EQ(fire.boss_frequency, 1);
  EXPECT_EQ(fire.ad_frequency_seconds, 35);
  EXPECT_EQ(fire.level_sequence, "0_1_2_3_4_5_6_7_8_9_10_11_12");
  EXPECT_EQ(fire.boss_sequence, "0_1_2_3_4");
  // The first run clears this flag and stores the boss frequency in the record. A single save
  // covers both.
  EXPECT_FALSE(record.firstFireBase);
  EXPECT_EQ(record.bossFrequency, 1);
  EXPECT_EQ(ballEXPBuilt, 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(meterRefreshed, 1);
  EXPECT_FALSE(meterBounce);
  EXPECT_EQ(gv::chestRewards.size(), 9u);

  // The whole text is compared, so the order of the entries and the two spaces after each value
  // count as well. Other tests search for pieces such as "H: 4  ", where the trailing spaces keep
  // 4 from matching 40.
  EXPECT_EQ(debugText,
            "A: 0  B: 35  C: 0  D: 0  E: 1  F: 1  G: 29  H: 1  I: 0  J: 2  K: 1000  L: 1500  M: 500  N: 0  "
            "O: 1  P: 25  "
            "\nT: 10_25_30_35_50_75_100_150_300  "
            "\nU: 100_150_200  "
            "\nV: 1_4_8_12_16_20_24_28_32_36_40_50_60_70  "
            "\nW: 5_15_25_35_45_55  "
            "\nX: 0_1_2_3_4  "
            "\nY: 0_1_2_3_4_5_6_7_8_9_10_11_12  "
            "\nZ: 0_3  ");
}

TEST_F(TuningParameters, FetchedValuesReachTheirFields) {
  struct Case {
    const char* label;
    std::function<void()> fetch;
    std::function<void(const FBRef&)> check;
  };
  // A fraction is cut, not rounded, so 35.9 gives 35. Integers arrive as 64 bits and keep the low
  // 32: 4294967297 becomes 1, and 2147483648 becomes -2147483648.
  const Case cases[] = {
      {"rotation 35.9 is cut to 35", [] { DynamicVariable<double>::Update("F_ROTATION_MAX", 35.9); },
       [](const FBRef& f) { EXPECT_FLOAT_EQ(f.rotation_max, 35.0f); }},
      {"rotation 1.9 is cut to 1", [] { DynamicVariable<double>::Update("F_ROTATION_MAX", 1.9); },
       [](const FBRef& f) { EXPECT_FLOAT_EQ(f.rotation_max, 1.0f); }},
      {"2^32 + 1 keeps its low 32 bits",
       [] { DynamicVariable<int64_t>::Update("I_NEW_BALL_COST", (int64_t{1} << 32) + 1); },
       [](const FBRef& f) { EXPECT_EQ(f.new_ball_cost, 1); }},
      {"2^31 wraps negative",
       [] { DynamicVariable<int64_t>::Update("I_AD_FREQUENCY_SECONDS", int64_t{1} << 31); },
       [](const FBRef& f) { EXPECT_EQ(f.ad_frequency_seconds, INT32_MIN); }},
      {"the open-game wait keeps its initial value",
       [] { DynamicVariable<int64_t>::Update("I_OPEN_GAME_AD_WAIT", 0); },
       [](const FBRef& f) { EXPECT_EQ(f.open_game_ad_wait, 1); }},
      {"the bowl value is an integer variable",
       [] { DynamicVariable<int64_t>::Update("F_BOWL_SEGMENT_VALUE", 40); },
       [](const FBRef& f) { EXPECT_EQ(f.bowl_segment_value, 40); }},
      {"a string table", [] { DynamicVariable<std::string>::Update("S_PRESENT_REWARD", "1_2"); },
       [](const FBRef& f) {
         // The text stays in the field while its parts, split at the underscores, go to the global
         // table, so both are checked.
         EXPECT_EQ(f.present_reward, "1_2");
         EXPECT_EQ(gv::presentRewards, (std::vector<int32_t>{1, 2}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Without fresh variables and a fresh record a case would start with the previous one's values
    // and no longer count as a first run.
    DVR::Reset();
    record = SaveData();
    c.fetch();
    StartServices();
    c.check(fire);
  }
}

// A value that would break the game keeps its variable's default, with one warning naming it:
// a tilt of zero or less pins the board, a negative price pays the player, a chest room needs an
// amount above 0 for each of its nine chests.
TEST_F(TuningParameters, AValueOutsideItsRangeKeepsTheDefaultWithOneWarning) {
  struct Case {
    const char* label;
    std::function<void()> fetch;
    // The name that the warning must contain.
    const char* variable;
    std::function<void(const FBRef&)> check;
  };
  // The expected fallbacks are the defaults seen on a first run, such as 29, 1500 and 25. A tilt
  // of 0.7 is positive but would be cut to 0. The bowl value of 1000000000 fits in 32 bits by
  // itself; it is refused for the level coins computed from it.
  const Case cases[] = {
      {"a negative tilt", [] { DynamicVariable<double>::Update("F_ROTATION_MAX", -50.5); }, "F_ROTATION_MAX",
       [](const FBRef& f) { EXPECT_FLOAT_EQ(f.rotation_max, 29.0f); }},
      {"a tilt below one degree", [] { DynamicVariable<double>::Update("F_ROTATION_MAX", 0.7); }, "F_ROTATION_MAX",
       [](const FBRef& f) { EXPECT_FLOAT_EQ(f.rotation_max, 29.0f); }},
      {"a tilt past upright", [] { DynamicVariable<double>::Update("F_ROTATION_MAX", 1e300); }, "F_ROTATION_MAX",
       [](const FBRef& f) { EXPECT_FLOAT_EQ(f.rotation_max, 29.0f); }},
      {"a negative price", [] { DynamicVariable<int64_t>::Update("I_NEW_FANCY_COST", -1500); }, "I_NEW_FANCY_COST",
       [](const FBRef& f) { EXPECT_EQ(f.new_fancy_cost, 1500); }},
      {"a bowl value whose level coins leave 32 bits",
       [] { DynamicVariable<int64_t>::Update("F_BOWL_SEGMENT_VALUE", 1'000'000'000); }, "F_BOWL_SEGMENT_VALUE",
       [](const FBRef& f) { EXPECT_EQ(f.bowl_segment_value, 25); }},
      {"two chest amounts", [] { DynamicVariable<std::string>::Update("S_CHEST_GOLD", "10_25"); }, "S_CHEST_GOLD",
       [](const FBRef& f) {
         EXPECT_EQ(f.chest_gold, "10_25_30_35_50_75_100_150_300");
         EXPECT_EQ(gv::chestRewards.size(), 9u);
       }},
      {"no chest amounts", [] { DynamicVariable<std::string>::Update("S_CHEST_GOLD", ""); }, "S_CHEST_GOLD",
       [](const FBRef&) { EXPECT_EQ(gv::chestRewards.size(), 9u); }},
      {"a chest amount of 0", [] { DynamicVariable<std::string>::Update("S_CHEST_GOLD", "1_2_3_4_0_6_7_8_9"); },
       "S_CHEST_GOLD", [](const FBRef&) { EXPECT_EQ(gv::chestRewards.back(), 300); }},
      {"an empty present table", [] { DynamicVariable<std::string>::Update("S_PRESENT_REWARD", ""); },
       "S_PRESENT_REWARD", [](const FBRef&) { EXPECT_EQ(gv::presentRewards, (std::vector<int32_t>{100, 150, 200})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DVR::Reset();
    record = SaveData();
    c.fetch();
    // Cleared after the fetch and just before the start, because the check below counts the entire
    // history: any other line logged during the start would fail the case too.
    plk::Log::Reset();
    StartServices();
    c.check(fire);
    EXPECT_EQ(plk::Log::History().size(), 1u);
    EXPECT_TRUE(plk::Log::Contains(std::string("Tuning value ") + c.variable));
  }
  // In range, with more amounts than chests: kept as fetched, without a warning.
  DVR::Reset();
  record = SaveData();
  DynamicVariable<double>::Update("F_ROTATION_MAX", 90);
  DynamicVariable<std::string>::Update("S_CHEST_GOLD", "1_2_3_4_5_6_7_8_9_10");
  DynamicVariable<int64_t>::Update("I_NEW_BALL_COST", 0);
  plk::Log::Reset();
  StartServices();
  EXPECT_FLOAT_EQ(fire.rotation_max, 90.0f);
  EXPECT_EQ(gv::chestRewards.size(), 10u);
  EXPECT_EQ(fire.new_ball_cost, 0);
  EXPECT_TRUE(plk::Log::History().empty());
}

TEST_F(TuningParameters, TheBossFrequencyIsFixedAtTheFirstRun) {
  DynamicVariable<int64_t>::Update("I_BOSS_FREQUENCY", 4);
  StartServices();
  EXPECT_EQ(record.bossFrequency, 4);
  EXPECT_EQ(fire.boss_frequency, 4);
  // On the first run the fetched value, the stored value and the displayed value agree. They part
  // at the second start below.
  EXPECT_NE(debugText.find("H: 4  "), std::string::npos);

  // A later launch fetches 6: it shows on the debug layer, but the stored 4 stays in force.
  DynamicVariable<int64_t>::Update("I_BOSS_FREQUENCY", 6);
  // Would put another world first if the order were rebuilt; the default order starts with 0,
  // hence World0 below.
  DynamicVariable<std::string>::Update("S_LEVEL_SEQUENCE", "9_8");
  StartServices();
  EXPECT_NE(debugText.find("H: 6  "), std::string::npos);
  EXPECT_EQ(fire.boss_frequency, 4);
  EXPECT_EQ(record.bossFrequency, 4);
  EXPECT_EQ((*record.levelSequenceStart)[0], "World0");  // the level order is not rebuilt
  // The counter runs on over both starts, so 1 means that the second start saved nothing.
  EXPECT_EQ(saves, 1);
}

TEST_F(TuningParameters, ApplyingWithoutAFetchNeverBuildsTheLevelOrder) {
  // Set by hand because Setup, which otherwise publishes the object here, is not called.
  gv::tuning = &fire;
  fire.UpdateValues2(false);
  EXPECT_TRUE(record.firstFireBase);
  EXPECT_FALSE(record.levelSequenceStart.has_value());
  // The field takes the record's value even though the first-run step has not happened.
  EXPECT_EQ(fire.boss_frequency, record.bossFrequency);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(gv::removeAdsLevels.size(), 6u);  // the tables are rebuilt every time
}

}  // namespace
