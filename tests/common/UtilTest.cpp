/*
 * Checks the vibration lock, the colour parser and the random range of Util. The vibration tests
 * need the game fixture, because the lock runs out only as Run advances the clock, and they judge
 * a call by the growth of the haptics history. The colour and random tests run without a game.
 */
#include "common/Util.h"
#include "tests/game/GameFixture.h"

namespace {

size_t Played() {
  return Services::sdk().haptics.History().size();
}

TEST_F(GameTest, OneHapticPerTenthOfASecondAndARefusedOneDoesNotExtendTheLock) {
  StartAndAccept();
  Run(1);  // clear of any tap made during start-up
  size_t before = Played();
  Util::Vibrate(plk::HapticPattern::LightImpact);
  EXPECT_EQ(Played(), before + 1);
  Run(0.05);
  Util::Vibrate(plk::HapticPattern::LightImpact);
  EXPECT_EQ(Played(), before + 1) << "0.05 s after the first: inside the lock";
  Run(0.12);
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
  EXPECT_EQ(Played(), before + 2) << "0.17 s after the first: the refused one did not extend the lock";
  EXPECT_EQ(Services::sdk().haptics.History().back().pattern, plk::HapticPattern::HeavyImpact);
}

TEST_F(GameTest, VibrationOffPlaysNothingAndTakesNoLock) {
  StartAndAccept();
  Run(1);
  size_t before = Played();
  pd::saveData->haptics = false;
  Util::Vibrate(plk::HapticPattern::Selection);
  EXPECT_EQ(Played(), before);
  EXPECT_FALSE(Util::vibrationIsLocked);
  pd::saveData->haptics = true;
  // No time passes after the call above, so this one plays only if the switched-off call left the
  // lock free.
  Util::Vibrate(plk::HapticPattern::Selection);
  EXPECT_EQ(Played(), before + 1);
}

TEST(UtilColor, ParsesHexAndSetsAlpha) {
  plk::Color c = Util::GetColor("FF8000", 0.5f);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  // Hex 80 is 128, so green is 128/255, about 0.502, and not exactly one half.
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  plk::Log::SetEcho(false);
  plk::Color bad = Util::GetColor("zz0000", 1);
  EXPECT_EQ(bad, plk::Color(1, 1, 1, 1)) << "a text that is not a colour falls back to white";
  plk::Log::SetEcho(true);
}

TEST(UtilRand, StaysInRange) {
  plk::Random::InitState(3);
  for (int i = 0; i < 1000; ++i) {
    int r = Util::Rand(4);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 4);
  }
}

}  // namespace
