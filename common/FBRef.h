#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The game's remotely tuned parameters as plain fields, copied once per run from the dynamic
// variables; the controller holds the one instance as `Fire`.
class FBRef {
 public:
  int32_t attribution_id = 0;
  int32_t ad_frequency_seconds = 35;
  int32_t reward_resets_timer = 1;
  int32_t retries_before_ads = 0;
  int32_t ads_between_levels = 0;
  int32_t doubleMultiplier_frequency_levels = 1;
  float rotation_max = 29.116f;  // degrees either way
  int32_t boss_frequency = 0;
  int32_t interstitial_after_first_level = 0;
  int32_t open_game_ad_wait = 1;
  int32_t bowl_segment_value = 25;
  std::string ask_rate_levels = "1_4_8_12_16_20_24_28_32_36_40_50_60_70";
  std::string exp_per_new_ball = "0_3";
  std::string level_sequence;
  std::string boss_sequence;
  std::string no_ads_popup_levels = "5_15_25_35_45_55";
  std::string chest_gold = "10_25_30_35_50_75_100_150_300";
  std::string present_reward = "100_150_200";
  int32_t new_ball_cost = 1000;
  int32_t new_fancy_cost = 1500;
  int32_t ball_menu_reward_amount = 500;
  int32_t key_frequency = 1;
  int32_t amazing_popup_frequency = 2;
  bool isReady = false;

  // Where the set-up reaches into other areas; the controller wires them before Setup, tests
  // record them. An unset link is skipped.
  struct Links {
    std::function<void(const std::string&)> setDebugText;  // core.debugLayer's text
    std::function<void()> setupBallEXP;                    // BallTypes.SetupBallEXP
    std::function<void(bool)> updateMeter;                 // MeterManager.UpdateMeter(bounce)
  };
  Links links;

  // Makes this the tuning in force for the level catalogue, then copies and applies the values.
  void Setup();
  void UpdateValues2(bool fromFetch);
  void LogCustom(const std::string& name, float value) { (void)name, (void)value; }

  // The tuning summary shown on the debug layer: sixteen pairs on one line, then seven lines.
  std::string DebugSummary() const;
};
