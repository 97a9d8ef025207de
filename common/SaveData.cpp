/*
 * Supplies the values of a first start, both to new records and to the code that repairs old ones.
 */
#include "common/SaveData.h"

plk::List<int32_t> SaveData::NineFlags(int32_t first) { return {first, 0, 0, 0, 0, 0, 0, 0, 0}; }
// Entry i belongs to skin 9 + i, so skin 13 needs 6.
plk::List<int32_t> SaveData::FancyExpNeeded() { return {2, 3, 1, 4, 6, 2, 3, 5, 3}; }

// Fields not listed stay zero, false or absent.
SaveData::SaveData()
    : ballValue(1),
      basicBalls(NineFlags(1)),
      fancyBalls(NineFlags()),
      rewardBalls(NineFlags()),
      fancyBallsEXP(NineFlags()),
      fancyBallsEXPMax(FancyExpNeeded()),
      keyBalls(NineFlags()),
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
