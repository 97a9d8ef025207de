#pragma once
#include <cstdint>
#include <string>

#include "remoteconfig/DynamicVariable.h"

// The game's remotely tunable variables, registered in this order when the process starts.
// FBRef is their only reader.
class DVR {
 public:
  using Int = NBSDK::DynamicVariable<int64_t>;
  using Double = NBSDK::DynamicVariable<double>;
  using String = NBSDK::DynamicVariable<std::string>;

  static Int OPEN_GAME_AD_WAIT;
  static Int INTERSTITIAL_AFTER_FIRST_LEVEL;
  static Int REWARD_RESETS_TIMER;
  static Int NEW_BALL_COST;
  static String ASK_RATE_LEVEL;
  static Int ATTRIBUTION_ID;
  static Int AD_FREQUENCY_SECONDS;
  static String CHEST_GOLD;
  static String LEVEL_SEQUENCE;
  static Double ROTATION_MAX;
  static String PRESENT_REWARD;
  static String EXP_PER_NEW_BALL;
  static Int DOUBLEMULTIPLIER_FREQUENCY_LEVELS;
  static Int KEY_FREQUENCY;
  static Int BOSS_FREQUENCY;
  static Int BALL_MENU_REWARD_AMOUNT;
  static Int NEW_FANCY_COST;
  static Int ADS_BETWEEN_LEVELS;
  static Int RETRIES_BEFORE_ADS;
  static String BOSS_SEQUENCE;
  static String NO_ADS_POPUP_LEVEL;
  static Int BOWL_SEGMENT_VALUE;  // an integer variable despite its "F_" name
  static Int AMAZING_POPUP_FREQUENCY;

  // Makes sure the variables are linked in and registered; the launch sequence calls it before
  // restoring or fetching anything.
  static void Init();
  // Every variable back to its default; for tests.
  static void Reset();
};
