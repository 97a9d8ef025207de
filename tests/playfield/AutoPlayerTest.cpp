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
