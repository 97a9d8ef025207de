/*
 * Plays stages in the headless game and checks how one leads to the next after a win, a retry, an
 * extra ball or a restored save. Winning an ordinary stage opens the bowl; the next stage is then
 * built into nextWorld and later handed to world, while a third or boss stage ends the level
 * instead. The tests read this from Core, the globals in gv and the save in pd. Game time moves by
 * the seconds passed to Run, so the sum of the Run calls decides which step an expectation sees.
 */
#include <limits>

#include "common/SaveDataCodec.h"
#include "game/AutoScreens.h"
#include "platform/FileIO.h"
#include "platform/Tween.h"
#include "playfield/AutoPlayer.h"
#include "playfield/BkgdManager.h"
#include "playfield/Bowl.h"
#include "playfield/ExtraBallSign.h"
#include "playfield/TouchLayer.h"
#include "screens/LevelComplete.h"
#include "screens/OutOfBalls.h"
#include "screens/StartScreen.h"
#include "tests/game/PlayFixture.h"

namespace {

TEST_F(PlayTest, ANewStageSlidesInFromBelowTurnedAndRestsAfterOneSecond) {
  StartPlaying();
  World* first = Stage();
  EXPECT_NEAR(first->gameObject().position().y, -0.82f, 1e-4) << "the first stage is placed at once";
  Score(BallAt(0));
  Run(1.05);
  plk::GameObject& leaving = first->gameObject();
  Run(0.5);
  EXPECT_GT(leaving.position().y, -0.82f) << "the finished stage turns away towards the bowl";
  Run(3.8);  // 5.35 s: FinishBowl has built the next stage
  ASSERT_TRUE(core_->nextWorld);
  // Bound while nextWorld still holds the stage. A second later the same object belongs to world
  // and nextWorld is empty, so it could not be reached this way.
  plk::GameObject& coming = core_->nextWorld->gameObject();
  EXPECT_LT(coming.position().y, -0.82f) << "it starts below its resting place";
  Run(1.0);
  EXPECT_NEAR(coming.position().y, -0.82f, 1e-3);
  EXPECT_NEAR(coming.position().z, -4.54f, 1e-3);
  // Angles read back between 0 and 360, so a rest just short of zero, say -0.01, shows as 359.99.
  // Taking 360 off values above 180 gives -0.01 again, which the tolerance accepts.
  float z = coming.localEulerAngles().z;
  EXPECT_NEAR(z > 180 ? z - 360 : z, 0, 0.05f);
}

TEST_F(PlayTest, TheStageToStageTransitionRunsOnItsTimeline) {
  StartPlaying();
  const std::string firstPath = core_->savedLevel();
  World* first = Stage();
  Score(BallAt(0));  // t = 0
  Run(1.02);         // NextLevel at 1 s
  EXPECT_TRUE(gv::levelTransition);
  EXPECT_TRUE(core_->bowl->gameObject().activeSelf());
  EXPECT_EQ(core_->bowl->savedMode, "fill");
  EXPECT_FALSE(core_->nextWorld);
  // 1.02 + 4.27 = 5.29 s is just short of the 5.3 s made up of the 1 s wait and the bowl's 4.3 s;
  // the next 0.05 s crosses it. Checking both sides pins the moment, not just the order.
  Run(4.27);  // 5.29 s
  EXPECT_FALSE(core_->nextWorld) << "FinishBowl comes 4.3 s after the bowl opened";
  Run(0.05);  // 5.34 s
  ASSERT_TRUE(core_->nextWorld);
  EXPECT_EQ(core_->savedLevel(), "World0b");
  EXPECT_EQ(core_->previousWorld.Get(), first);
  Run(0.5);  // 5.84 s
  EXPECT_FALSE(core_->previousWorld) << "the old stage is destroyed 0.5 s after it left";
  EXPECT_FALSE(core_->bowl->gameObject().activeSelf()) << "the bowl closes 0.5 s after it parked";
  EXPECT_TRUE(gv::levelTransition);
  // levelTransition stays set while the bowl closes and the old stage is removed. LevelReady
  // clears it about 1 s after the build at 5.3 s, and the checks at 6.29 s and 6.34 s close in on
  // that step.
  Run(0.45);  // 6.29 s
  EXPECT_TRUE(gv::levelTransition);
  Run(0.05);  // 6.34 s: LevelReady
  EXPECT_FALSE(gv::levelTransition);
  EXPECT_FALSE(gv::levelDone);
  EXPECT_FALSE(core_->nextWorld);
  ASSERT_TRUE(core_->world);
  EXPECT_EQ(core_->world->resourcePath, "World0b");
  ASSERT_EQ(core_->balls.size(), 1u);
  EXPECT_EQ(BallAt(0)->gameObject().parent(), &Stage()->gameObject());
  EXPECT_FALSE(core_->startScreen->gameObject().activeSelf()) << "later stages play without a start screen";
  EXPECT_EQ(core_->lastLevels().back(), "World0b");
  EXPECT_EQ(firstPath, "World0a");
}

TEST_F(PlayTest, TheThirdStageEndsTheLevelInsteadOfTransitioning) {
  StartPlaying();
  // The location counts from 0, so 2 is the third stage. Setting it saves playing two stages, but
  // this stage was set up for location 0, so CheckFunnel has to run again to swap the funnel for
  // the dish.
  gv::levelLocation = 2;
  Stage()->CheckFunnel();
  EXPECT_TRUE(Piece("Dish")->activeSelf()) << "the third stage ends in its dish";
  EXPECT_FALSE(Piece("Funnel")->activeSelf());
  Score(BallAt(0));
  Run(0.05);
  EXPECT_TRUE(core_->balls.empty()) << "RoundComplete runs at once and destroys the balls";
  EXPECT_EQ(gv::amazingPopupLoc, 1);
  Run(0.9);
  EXPECT_FALSE(core_->levelComplete->gameObject().activeSelf());
  Run(0.1);
  EXPECT_TRUE(core_->levelComplete->gameObject().activeSelf()) << "opened 1 s after the win";
  EXPECT_FALSE(gv::levelTransition) << "no stage transition";
  // This reaches 6.05 s. A transition would have built its next stage at about 5.3 s, so an
  // unchanged savedLevel() shows that none was started.
  Run(5);
  EXPECT_EQ(core_->savedLevel(), "World0a") << "nothing else was built";
  EXPECT_EQ(EventsWith("RoundComplete"), 1);
}

TEST_F(PlayTest, ABossStageStaysAsAuthoredShowsItsDishAndEndsTheLevelAtOnce) {
  StartPlaying(/*bossAtStart=*/true);
  plk::GameObject& stage = Stage()->gameObject();
  EXPECT_FALSE(plk::Tween::IsTweening(&stage));
  EXPECT_NEAR(stage.position().x, 0.5f, 1e-5);
  EXPECT_NEAR(stage.position().y, -1.5f, 1e-5);
  EXPECT_TRUE(Piece("Dish")->activeSelf());
  EXPECT_FALSE(Piece("Funnel")->activeSelf());
  Score(BallAt(0));
  // The location still advances from 0 to 1, so the level ends here because the stage is a boss,
  // not because the third location was reached.
  EXPECT_EQ(gv::levelLocation, 1);
  Run(0.05);
  EXPECT_TRUE(core_->balls.empty());
  EXPECT_FALSE(gv::levelTransition);
  EXPECT_EQ(EventsWith("BossComplete"), 1);
}

// Past the designs the game plays the saved long-run list; completing its last entry wraps the
// saved position to the first, so the next stage is the list's first and no warning is needed.
TEST_F(PlayTest, TheLongRunListWrapsAtItsEndAsStagesAreCompleted) {
  // The saved position starts at index 1, World1a. The first win moves it to 2, World9c; the
  // second would make it 3, past the three entries, so it returns to 0 and World0b is built.
  SaveData stored;
  stored.currentLevel = 20;
  stored.savedWorldMax = 18;  // the designs the list was built from: it is kept
  stored.levelSequence = plk::List<std::string>{"World0b", "World1a", "World9c"};
  stored.levelSequenceLocation = 1;
  std::vector<uint8_t> bytes = SaveDataCodec::Encode(stored);
  ASSERT_TRUE(plk::FileIO::WriteAtomic((folder_ / "coresaverRawFinal3.gd").string(), bytes.data(), bytes.size()));
  StartPlaying();
  ASSERT_EQ(core_->savedLevel(), "World1a");
  Score(BallAt(0));
  EXPECT_EQ(pd::saveData->levelSequenceLocation, 2);
  Run(7);
  ASSERT_EQ(core_->savedLevel(), "World9c");
  Score(BallAt(0));
  EXPECT_EQ(pd::saveData->levelSequenceLocation, 0) << "the last entry wraps the position";
  Run(7);
  EXPECT_EQ(core_->savedLevel(), "World0b");
  EXPECT_EQ(pd::saveData->levelSequence->Count(), 3) << "the list is not rebuilt";
  EXPECT_FALSE(plk::Log::Contains("wrapping it")) << "no position past the end was ever read";
}

TEST_F(PlayTest, ARetryRebuildsExactlyTheLastStageAndKeepsTheStageOfTheLevel) {
  StartPlaying();
  Score(BallAt(0));
  Run(7);  // now on World0b
  ASSERT_EQ(core_->savedLevel(), "World0b");
  World* before = Stage();
  Lose(BallAt(0));
  ASSERT_TRUE(core_->outOfBalls->gameObject().activeSelf());
  core_->PostInterstitial(true, false, false);
  Run(0.05);
  ASSERT_TRUE(core_->world);
  EXPECT_NE(Stage(), before) << "a new object";
  EXPECT_EQ(Stage()->resourcePath, "World0b");
  EXPECT_EQ(gv::levelLocation, 1);
  EXPECT_TRUE(core_->startScreen->gameObject().activeSelf());
  EXPECT_FALSE(core_->outOfBalls->gameObject().activeSelf());
  int live = 0;
  for (const auto& h : core_->balls) live += h ? 1 : 0;
  EXPECT_EQ(live, 1) << "the old balls went with the old stage";
  EXPECT_EQ(core_->lastLevels().back(), "World0b") << "a retry is not a new entry";
  // The list runs from oldest to newest in five places, so index 4 is the current stage and 3 the
  // one before it. Had the retry been recorded, World0b would stand at 3 too.
  EXPECT_EQ(core_->lastLevels()[3], "World0a");
}

TEST_F(PlayTest, AnExtraBallContinuesTheStageAndZeroesOnlyItsZAngle) {
  StartPlaying();
  World* stage = Stage();
  // All three axes are turned so that each result can be told apart: x ends at the tilt, read back
  // as 360 - 25.11 = 334.89, while y and z must come back to 0.
  stage->gameObject().SetLocalEulerAngles({-25.11f, 10, 20});
  Lose(BallAt(0));
  core_->PostInterstitial(true, true, false);
  EXPECT_EQ(Stage(), stage) << "the stage continues";
  plk::Vec3 e = stage->gameObject().localEulerAngles();
  EXPECT_NEAR(e.x, 334.89f, 0.01f);
  EXPECT_NEAR(e.y, 0, 0.01f) << "the rotation was first set to the stage tilt";
  EXPECT_NEAR(e.z, 0, 0.01f);
  ASSERT_EQ(core_->balls.size(), 2u);
  EXPECT_EQ(core_->touchLayer->startedRotation, 0);
  Run(0.35);
  ASSERT_TRUE(core_->extraBallSign) << "the extra ball carries a sign";
}

TEST_F(PlayTest, AnExtraBallOnAnAlwaysResetStageRebuildsIt) {
  StartPlaying(false, /*alwaysReset=*/true);
  World* stage = Stage();
  Lose(BallAt(0));
  core_->PostInterstitial(true, true, false);
  EXPECT_NE(Stage(), stage);
  EXPECT_EQ(Stage()->resourcePath, "World0a");
  // In the previous test this span is enough for the sign to appear, so its absence here is due to
  // the start screen and not to checking too early.
  Run(0.35);
  EXPECT_FALSE(core_->extraBallSign) << "the rebuilt stage waits on its start screen";
  core_->StartScreenClosed();
  Run(0.35);
  EXPECT_TRUE(core_->extraBallSign);
}

TEST_F(PlayTest, AMiddleInterstitialRebuildsNothing) {
  StartPlaying();
  World* stage = Stage();
  core_->PostInterstitial(false, false, true);
  EXPECT_EQ(Stage(), stage);
  EXPECT_EQ(core_->balls.size(), 1u);
}

TEST_F(PlayTest, PreviousLevelsKeepTheLastFivePaths) {
  StartPlaying();
  for (int i = 0; i < 6; ++i) {
    // Location and level number advance together: i = 3 is location 0 again and builds World1a.
    // The six builds run from World0a to World1c, and with five places World0a drops off the
    // front.
    gv::levelLocation = i % 3;
    core_->world = core_->MakeWorld(true, false, i, false);
  }
  std::vector<std::string> expected = {"World0b", "World0c", "World1a", "World1b", "World1c"};
  EXPECT_EQ(core_->lastLevels(), expected);
  EXPECT_TRUE(core_->GetIsOldLevel("World1a"));
  EXPECT_FALSE(core_->GetIsOldLevel("World0a"));
}

TEST_F(PlayTest, APathWithNothingToLoadBuildsTheFallbackStage) {
  StartPlaying();
  plk::Resources::Register("World0a", [](plk::GameObject*) -> plk::GameObject* { return nullptr; });
  World* w = core_->MakeWorld(true, false, 0, false);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(core_->savedLevel(), "World0a");
  EXPECT_EQ(w->gameObject().name(), "CodeStage");
}

TEST_F(PlayTest, TheRatingPromptOpensOnceOnAListedLevel) {
  StartPlaying();
  pd::saveData->currentLevel = 4;
  core_->CheckAskRate();
  EXPECT_TRUE(Services::sdk().ratingPrompt.IsShowing());
  EXPECT_EQ(Services::sdk().ratingPrompt.Texts().title, "Do you like Plinkra?");
  EXPECT_EQ(Services::sdk().ratingPrompt.Texts().rejectButton, "");
  pd::saveData->currentLevel = 8;
  core_->CheckAskRate();
  EXPECT_EQ(Services::sdk().ratingPrompt.TimesShown(), 1);
}

}  // namespace

// A save whose counters already sit at the top of their type plays on with them held there:
// never wrapped round to a negative balance or level.
TEST_F(GameTest, CountersAtTheTopOfTheirTypeHoldThereThroughPlay) {
  // The type cannot hold one more than this; an unchecked increment would typically show as
  // -2147483648, which the non-negative expectations below would catch.
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  SaveData stored;
  stored.gold = std::numeric_limits<int64_t>::max();
  stored.currentLevel = kTop, stored.rawLevel = kTop, stored.levelSequenceLocation = kTop;
  stored.bossLevelCounter = kTop, stored.doubleMultiplierLoc = kTop, stored.secondsPlayedGame = kTop;
  stored.keys = kTop, stored.firstOpen = false, stored.gdprPassed = 1, stored.hasAcceptedGDPR = 1;
  stored.levelSequence = plk::List<std::string>{"World3a", "World4b", "World5c"};
  std::vector<uint8_t> bytes = SaveDataCodec::Encode(stored);
  ASSERT_TRUE(plk::FileIO::WriteAtomic((folder_ / "coresaverRawFinal3.gd").string(), bytes.data(), bytes.size()));
  Start();
  AutoPlayer::SetEnabled(true);
  AutoScreens::SetEnabled(true);
  Run(240);  // a few levels, through their screens
  const SaveData& d = *pd::saveData;
  EXPECT_EQ(d.gold, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(d.currentLevel, kTop);
  EXPECT_EQ(d.rawLevel, kTop) << "at least one stage was finished";
  // Not compared with kTop, because the list has three entries and a position past its end is
  // brought back into it.
  EXPECT_GE(d.levelSequenceLocation, 0);
  EXPECT_GE(d.bossLevelCounter, 0);
  EXPECT_GE(d.doubleMultiplierLoc, 0);
  EXPECT_GE(d.keys, 0);
  EXPECT_GT(AutoScreens::pressCount(), 0) << "the bot went through the screens";
  // Quitting adds the time played and saves, so the counter had to hold under some 240 s more and
  // then survive the file.
  Stop();
  Start();
  EXPECT_EQ(pd::saveData->secondsPlayedGame, kTop);
}
