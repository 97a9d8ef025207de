#include "common/FBRef.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/SaveData.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/NumberText.h"
#include "remoteconfig/DVR.h"

namespace {

// Each 32-bit field takes the low 32 bits of its 64-bit variable.
int32_t Low32(int64_t value) {
  return static_cast<int32_t>(value);
}

std::string FloatText(float v) {
  return plk::NumberText::General(v, 7);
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
  double whole = std::trunc(static_cast<double>(DVR::ROTATION_MAX));
  rotation_max = static_cast<float>(std::clamp<double>(whole, -FLT_MAX, FLT_MAX));
  boss_frequency = Low32(DVR::BOSS_FREQUENCY);
  interstitial_after_first_level = Low32(DVR::INTERSTITIAL_AFTER_FIRST_LEVEL);
  amazing_popup_frequency = Low32(DVR::AMAZING_POPUP_FREQUENCY);
  new_ball_cost = Low32(DVR::NEW_BALL_COST);
  new_fancy_cost = Low32(DVR::NEW_FANCY_COST);
  ball_menu_reward_amount = Low32(DVR::BALL_MENU_REWARD_AMOUNT);
  key_frequency = Low32(DVR::KEY_FREQUENCY);
  ask_rate_levels = DVR::ASK_RATE_LEVEL;
  no_ads_popup_levels = DVR::NO_ADS_POPUP_LEVEL;
  boss_sequence = DVR::BOSS_SEQUENCE;
  level_sequence = DVR::LEVEL_SEQUENCE;
  exp_per_new_ball = DVR::EXP_PER_NEW_BALL;
  chest_gold = DVR::CHEST_GOLD;
  present_reward = DVR::PRESENT_REWARD;
  bowl_segment_value = Low32(DVR::BOWL_SEGMENT_VALUE);

  if (links.setDebugText) links.setDebugText(DebugSummary());

  // The level order and the boss frequency are fixed by the values in force at the first start.
  SaveData& save = *pd::saveData;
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
  for (const auto& [letter, value] : numbers) text += std::string(1, letter) + ": " + value + "  ";
  for (const auto& [letter, value] : strings) text += "\n" + std::string(1, letter) + ": " + *value + "  ";
  return text;
}
