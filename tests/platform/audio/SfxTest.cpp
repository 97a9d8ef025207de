/*
 * Checks the static sound-effect front end with a silent output: which plays are accepted, what
 * its history records, and how pausing the app reaches it. The mixer behind it follows the scene's
 * frames, so Frames is what lets a minimum gap pass.
 */
#include <gtest/gtest.h>

#include "platform/App.h"
#include "platform/Harness.h"
#include "platform/audio/Sfx.h"
#include "tests/platform/SceneFixture.h"

namespace plk {
namespace {

class SfxTest : public SceneTest {
 protected:
  // App and Sfx keep static state, so both start afresh before each test. The output opens after
  // the app reset, because opening takes over the app's current audio pause.
  void SetUp() override {
    SceneTest::SetUp();
    App::Reset();
    Sfx::Open(true);
    Sfx::ResetHistory();
  }
  void TearDown() override {
    Sfx::Close();
    App::Reset();
    SceneTest::TearDown();
  }
};

TEST_F(SfxTest, SilentOutputRecordsPlaysAndKeepsTheVoiceGaps) {
  EXPECT_TRUE(Sfx::Play("coin"));
  EXPECT_FALSE(Sfx::Play("coin"));  // again in the same instant: inside the coin's minimum gap
  EXPECT_FALSE(Sfx::Play("no-such-sound"));
  Frames(6);  // 0.1 s of game time moves the silent mixer past the gap
  EXPECT_TRUE(Sfx::Play(audio::SoundId::Coin));
  EXPECT_TRUE(Sfx::Play("rouletteTick"));

  const auto& h = Sfx::History();
  ASSERT_EQ(h.size(), 4u);  // unknown names are not plays
  EXPECT_EQ(h[0].name, "coin");
  EXPECT_TRUE(h[0].accepted);
  EXPECT_FALSE(h[1].accepted);
  EXPECT_EQ(h[3].name, "rouletteTick");
  // Six frames of 1/60 s had passed when this play was made.
  EXPECT_NEAR(h[3].time, 0.1, 1e-6);

  Json dump = Harness::Dump();
  const Json* audio = dump.Find("audio");
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->Find("count")->asInt(), 4);
}

TEST(SfxScale, FiveRisingStepsAboutTheSoundsOwnPitchThatWrapEitherWay) {
  for (int i = 0; i < 4; ++i) EXPECT_LT(Sfx::ScalePitch(i), Sfx::ScalePitch(i + 1));
  // Step 2 is the middle of the five and plays at the sound's own pitch. Steps repeat every five,
  // so 7 lands on 2 and -1 on 4.
  EXPECT_EQ(Sfx::ScalePitch(2), 1.0f);
  EXPECT_EQ(Sfx::ScalePitch(7), Sfx::ScalePitch(2));
  EXPECT_EQ(Sfx::ScalePitch(-1), Sfx::ScalePitch(4));
  EXPECT_GT(Sfx::ScalePitch(0), 0.7f);
  EXPECT_LT(Sfx::ScalePitch(4), 1.3f);
}

TEST_F(SfxTest, HistoryKeepsTheLastPlaysOnly) {
  for (size_t i = 0; i < Sfx::kHistory + 5; ++i) {
    // Five plays more than the history holds, with "win" as the last, so the check on the back
    // shows that the oldest entries are the ones dropped. Refused plays are recorded too, so the
    // spacing does not change the count.
    Sfx::Play(i == Sfx::kHistory + 4 ? "win" : "ballClick");
    Frames(3);
  }
  EXPECT_EQ(Sfx::History().size(), Sfx::kHistory);
  EXPECT_EQ(Sfx::History().back().name, "win");
}

TEST_F(SfxTest, AppAudioPauseReachesTheOutput) {
  App::SetAudioPaused(true);
  EXPECT_TRUE(Sfx::paused());
  App::SetAudioPaused(false);
  EXPECT_FALSE(Sfx::paused());
  App::SetAudioPaused(true);
  Sfx::Open(true);  // opened while paused: starts paused
  EXPECT_TRUE(Sfx::paused());
}

}  // namespace
}  // namespace plk
