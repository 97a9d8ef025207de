/*
 * Sets the values a new save record starts from: each ball list has nine entries, and apart from
 * the limits in fancyBallsEXPMax only the first slot of basicBalls is above zero.
 */
#include "game/SaveData.h"

SaveData::SaveData()
    : ballValue(1),
      basicBalls(plk::List<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0}),
      fancyBalls(plk::List<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0}),
      rewardBalls(plk::List<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0}),
      fancyBallsEXP(plk::List<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0}),
      fancyBallsEXPMax(plk::List<int32_t>{2, 3, 1, 4, 6, 2, 3, 5, 3}),
      keyBalls(plk::List<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0}),
      activeLanguage("eng"),
      audioEnabled(true),
      firstOpen(true),
      firstFireBase(true),
      haptics(true),
      didEnjoy(-1),
      gamesSinceEnjoyed(5),
      bossFrequency(1),
      personalisedAds(1),
      analyticsOn(1) {}
