#include "playfield/AutoPlayer.h"

#include "playfield/TouchLayer.h"
#include "tests/game/PlayFixture.h"

// A press made while the board was off (under a popup that takes the controls) never reaches
// it: the bot lifts it and presses again, or the stage would wait for a tilt forever.
TEST_F(PlayTest, TheBotLiftsAPressTheBoardDidNotTakeAndPressesAgain) {
  StartPlaying();
  ASSERT_NE(core_->touchLayer, nullptr);
  core_->touchLayer->Toggle(false);
  AutoPlayer::SetEnabled(true);
  Frames(10);
  EXPECT_FALSE(core_->touchLayer->isDown);
  core_->touchLayer->Toggle(true);
  Frames(10);
  EXPECT_TRUE(core_->touchLayer->isDown);
  AutoPlayer::SetEnabled(false);
}

// The bot plans a line through gates, not the next gate alone: each gate is worth what the
// reachable gates below it make of its balls.
TEST(AutoPlayerLine, AGateIsWorthTheBestLineBelowItThatALeanCanReach) {
  struct Case {
    const char* label;
    std::vector<AutoPlayer::GateSpot> gates;
    size_t gate;
    float low, high;  // the value expected for `gate`
  };
  const Case cases[] = {
      {"a lone gate is its own value", {{0.2f, 0.5f, 3}}, 0, 3, 3},
      {"a x2 straight over a x5 is worth 10", {{-0.3f, 0.5f, 2}, {-0.3f, 0.0f, 5}}, 0, 9.99f, 10.01f},
      {"a gate beside another adds nothing", {{-0.3f, 0.5f, 2}, {0.3f, 0.5f, 5}}, 0, 2, 2},
      {"a gate above it adds nothing", {{-0.3f, 0.0f, 2}, {-0.3f, 0.5f, 5}}, 0, 2, 2},
      {"a gate far across and just below is out of reach", {{-0.5f, 0.5f, 2}, {0.5f, 0.45f, 5}}, 0, 2, 2},
      // 0.1 across over 0.4 of depth: seven eighths of the x5 is reached, 2 x (1 + 4 x 0.875).
      {"the best of two lines below", {{0, 0.6f, 2}, {-0.1f, 0.2f, 3}, {0.1f, 0.2f, 5}}, 0, 8.99f, 9.01f},
      {"lines chain: x2 over x3 over x5", {{0, 0.8f, 2}, {0, 0.4f, 3}, {0, 0.0f, 5}}, 0, 29.99f, 30.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<float> v = AutoPlayer::LineValues(c.gates);
    ASSERT_EQ(v.size(), c.gates.size());
    EXPECT_GE(v[c.gate], c.low);
    EXPECT_LE(v[c.gate], c.high);
  }
  // So the x2 that leads into a x5 outranks the lone x3 beside it.
  std::vector<float> v = AutoPlayer::LineValues({{-0.3f, 0.5f, 2}, {0.3f, 0.5f, 3}, {-0.3f, 0.0f, 5}});
  EXPECT_GT(v[0], v[1]);
}
