/*
 * Pins the field values and list shape of a default-constructed SaveData, the record with which a
 * first start begins.
 */
#include <gtest/gtest.h>

#include "common/SaveData.h"

TEST(SaveData, FirstStartDefaults) {
  SaveData d;
  EXPECT_EQ(d.ballValue, 1);
  EXPECT_EQ(d.basicBalls->ToVector(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.fancyBallsEXPMax->ToVector(), (std::vector<int32_t>{2, 3, 1, 4, 6, 2, 3, 5, 3}));
  EXPECT_EQ(d.activeLanguage, "eng");
  EXPECT_TRUE(d.audioEnabled && d.firstOpen && d.firstFireBase && d.haptics && !d.removedAds);
  EXPECT_EQ(d.didEnjoy, -1);
  EXPECT_EQ(d.gamesSinceEnjoyed, 5);
  EXPECT_EQ(d.bossFrequency, 1);
  EXPECT_EQ(d.personalisedAds, 1);
  EXPECT_EQ(d.analyticsOn, 1);
  EXPECT_EQ(d.gdprPassed, 0);
  EXPECT_FALSE(d.ballXPList || d.levelSequenceStart || d.bossSequenceStart || d.levelSequence);
  // Built entry by entry, so the stored shape is that of a nine-entry collection initializer.
  EXPECT_EQ(d.basicBalls->Capacity(), 16);
  // Nine single adds take the capacity through 4, 8 and 16 and raise the version by one each,
  // giving 16 above and 9 here.
  EXPECT_EQ(d.basicBalls->Version(), 9);
}
