/*
 * Turns the remotely tunable variables into plain fields, replacing amounts, tilts and gold tables
 * that fall outside their ranges by their defaults. Setup publishes the object through gv::tuning
 * and runs UpdateValues2, which copies the values, passes a summary to the debug text and then
 * calls the gv generators. pd::saveData must be set before either runs, since both dereference it.
 * On the first start the save record takes the boss frequency; later calls take it back from
 * there.
 */
#include "common/FBRef.h"

#include <algorithm>
#include <cmath>

#include "common/SaveData.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "remoteconfig/DVR.h"

namespace {

// Each 32-bit field takes the low 32 bits of its 64-bit variable.
int32_t Low32(int64_t value) {
  return static_cast<int32_t>(value);
}

constexpr double kRotationLowest = 1, kRotationHighest = 90;  // degrees
constexpr int32_t kAmountTop = 100'000'000;  // gold; three of the largest stay inside 32 bits
constexpr size_t kChests = 9;  // the chest room's chests, each holding one amount

std::string FloatText(float v) {
  return plk::NumberText::General(v, 7);
}

// Only logs; the caller returns the default itself.
void KeepDefault(const std::string& name, const std::string& value, const std::string& fallback, const char* range) {
  plk::Log::Warning("Tuning value " + name + " " + value + " is outside its range (" + range + "); keeping the default " +
                    fallback + ".");
}

// An amount the game pays or charges: a negative one would turn a price into a gift, and the
// top keeps three bowls' worth of coins inside 32 bits.
int32_t Amount(const NBSDK::DynamicVariable<int64_t>& v) {
  int32_t value = Low32(v);
  if (value >= 0 && value <= kAmountTop) return value;
  KeepDefault(v.Name(), std::to_string(value), std::to_string(v.Default()), "0 to 100000000");
  return Low32(v.Default());
}

// The stage's largest tilt either way, whole degrees; zero or less pins the board.
float Rotation(const NBSDK::DynamicVariable<double>& v) {
  // Cut to whole degrees before the test, so 90.7 counts as 90 and passes while 0.9 counts as 0
  // and fails. NaN fails the comparisons and also ends in the default.
  double whole = std::trunc(static_cast<double>(v));
  if (whole >= kRotationLowest && whole <= kRotationHighest) return static_cast<float>(whole);
  KeepDefault(v.Name(), v.ToString(), NBSDK::ValueText(v.Default()), "1 to 90");
  return static_cast<float>(std::trunc(v.Default()));
}

// A gold table: at least `least` whole amounts, every one above 0.
std::string GoldTable(const NBSDK::DynamicVariable<std::string>& v, size_t least) {
  // The conversion returns a copy, which the const reference keeps alive until the function
  // returns.
  const std::string& text = v;
  std::vector<int32_t> amounts = gv::IntTable(text, nullptr);
  // all_of is true for an empty list, so the size test is what refuses an empty table. With a
  // least of 9, eight good amounts are refused and ten pass.
  bool sound = amounts.size() >= least &&
               std::all_of(amounts.begin(), amounts.end(), [](int32_t a) { return a > 0; });
  if (sound) return text;
  KeepDefault(v.Name(), "\"" + text + "\"", "\"" + v.Default() + "\"",
              ("at least " + std::to_string(least) + " amounts above 0").c_str());
  return v.Default();
}

}  // namespace

void FBRef::Setup() {
  gv::tuning = this;
  boss_frequency = pd::saveData->bossFrequency;
  UpdateValues2(true);
}

void FBRef::UpdateValues2(bool fromFetch) {
  attribution_id = Low32(DVR::ATTRIBUTION_ID);
  ad_frequency_seconds = Low32(DVR::AD_FREQUENCY_SECONDS);
  ads_between_levels = Low32(DVR::ADS_BETWEEN_LEVELS);
  retries_before_ads = Low32(DVR::RETRIES_BEFORE_ADS);
  doubleMultiplier_frequency_levels = Low32(DVR::DOUBLEMULTIPLIER_FREQUENCY_LEVELS);
  reward_resets_timer = Low32(DVR::REWARD_RESETS_TIMER);
  rotation_max = Rotation(DVR::ROTATION_MAX);
  // Provisional: further down, this number is either saved or replaced by the saved one.
  boss_frequency = Low32(DVR::BOSS_FREQUENCY);
  interstitial_after_first_level = Low32(DVR::INTERSTITIAL_AFTER_FIRST_LEVEL);
  amazing_popup_frequency = Low32(DVR::AMAZING_POPUP_FREQUENCY);
  new_ball_cost = Amount(DVR::NEW_BALL_COST);
  new_fancy_cost = Amount(DVR::NEW_FANCY_COST);
  ball_menu_reward_amount = Amount(DVR::BALL_MENU_REWARD_AMOUNT);
  key_frequency = Low32(DVR::KEY_FREQUENCY);
  ask_rate_levels = DVR::ASK_RATE_LEVEL;
  no_ads_popup_levels = DVR::NO_ADS_POPUP_LEVEL;
  boss_sequence = DVR::BOSS_SEQUENCE;
  level_sequence = DVR::LEVEL_SEQUENCE;
  exp_per_new_ball = DVR::EXP_PER_NEW_BALL;
  chest_gold = GoldTable(DVR::CHEST_GOLD, kChests);
  present_reward = GoldTable(DVR::PRESENT_REWARD, 1);
  bowl_segment_value = Amount(DVR::BOWL_SEGMENT_VALUE);

  // Built before the saved boss frequency is put back, so letter H shows the configured number.
  if (links.setDebugText) links.setDebugText(DebugSummary());

  // The level order and the boss frequency are fixed by the values in force at the first start.
  SaveData& save = *pd::saveData;
  // Clearing firstFireBase keeps this branch from running again for the same record. If the first
  // start saves a frequency of 5 and a later answer says 8, the field holds 8 only until the else
  // branch restores 5. Both save fields are set before gv::SaveRecord is called.
  if (save.firstFireBase && fromFetch) {
    if (links.setupBallEXP) links.setupBallEXP();
    gv::GenerateLevels();
    save.bossFrequency = boss_frequency;
    save.firstFireBase = false;
    gv::VerifyLevels();
    gv::SaveRecord();
  } else {
    boss_frequency = save.bossFrequency;
  }

  // These run on every call, unlike gv::GenerateLevels, and come after the fields have been
  // assigned.
  gv::GenerateRemoveAdsLevels();
  gv::GenerateRateLevels();
  gv::GenerateChestRewards();
  gv::GeneratePresentRewards();
  if (links.updateMeter) links.updateMeter(false);
}

std::string FBRef::DebugSummary() const {
  const std::pair<char, std::string> numbers[] = {
      {'A', std::to_string(attribution_id)},
      {'B', std::to_string(ad_frequency_seconds)},
      {'C', std::to_string(ads_between_levels)},
      {'D', std::to_string(retries_before_ads)},
      {'E', std::to_string(doubleMultiplier_frequency_levels)},
      {'F', std::to_string(reward_resets_timer)},
      {'G', FloatText(rotation_max)},
      {'H', std::to_string(boss_frequency)},
      {'I', std::to_string(interstitial_after_first_level)},
      {'J', std::to_string(amazing_popup_frequency)},
      {'K', std::to_string(new_ball_cost)},
      {'L', std::to_string(new_fancy_cost)},
      {'M', std::to_string(ball_menu_reward_amount)},
      {'N', std::to_string(key_frequency)},
      {'O', std::to_string(open_game_ad_wait)},
      {'P', std::to_string(bowl_segment_value)},
  };
  const std::pair<char, const std::string*> strings[] = {
      {'T', &chest_gold},    {'U', &present_reward}, {'V', &ask_rate_levels},  {'W', &no_ads_popup_levels},
      {'X', &boss_sequence}, {'Y', &level_sequence}, {'Z', &exp_per_new_ball},
  };
  std::string text;
  // The numbers share the first line, as in "A: 7  B: 30  ", and each text then starts a line of
  // its own.
  for (const auto& [letter, value] : numbers) text += std::string(1, letter) + ": " + value + "  ";
  for (const auto& [letter, value] : strings) text += "\n" + std::string(1, letter) + ": " + *value + "  ";
  return text;
}
