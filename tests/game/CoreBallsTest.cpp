/*
 * Follows the balls of a stage through goals, losses and gate copies, and checks when that
 * completes the stage, fails it or arms the force-end timer. StartPlaying leaves one ball in play;
 * the tests then call Score, Lose or OnTriggerEnter directly and use Run or Frames to let delayed
 * effects happen. A scored or lost ball keeps its place in core_->balls until the list is cleared,
 * so BallAt indexes stay valid while CheckBalls counts only the live ones.
 */
#include "playfield/TextSpam.h"
#include "screens/OutOfBalls.h"
#include "tests/game/PlayFixture.h"

namespace {

TEST_F(PlayTest, OneBallScoringCompletesTheStageAndTheTransitionStartsOneSecondLater) {
  StartPlaying();
  ASSERT_EQ(core_->balls.size(), 1u);
  Ball* b = BallAt(0);
  EXPECT_EQ(b->gameObject().parent(), &Stage()->gameObject());
  EXPECT_NEAR(b->gameObject().localPosition().z, 0.6f, 1e-5) << "dropped at the stage's ballStartZ2";
  EXPECT_EQ(b->ShownSkin(), 0);

  Score(b);
  Score(b);  // touching the goal again scores nothing more
  EXPECT_TRUE(b->scored);
  EXPECT_EQ(gv::score, 1);
  EXPECT_TRUE(gv::levelDone);
  EXPECT_EQ(gv::levelLocation, 1);
  EXPECT_EQ(pd::saveData->rawLevel, 1);
  EXPECT_EQ(gv::activeTextSpam, 1);
  // The two runs bracket the one-second delay: 0.95 s is just short of it and 1.05 s just past.
  Run(0.95);
  EXPECT_FALSE(gv::levelTransition);
  EXPECT_FALSE(b->gameObject().activeSelf()) << "a scored ball goes 0.1 s later";
  Run(0.1);
  EXPECT_TRUE(gv::levelTransition) << "NextLevel runs 1 s after completion";
  EXPECT_TRUE(core_->balls.empty());
  EXPECT_EQ(gv::activeTextSpam, 0) << "the floating text died after 0.9 s";
}

TEST_F(PlayTest, AGateOfThreeMakesTwoCopiesOnTwoConsecutiveFramesOnItsBase) {
  StartPlaying();
  Ball* b = BallAt(0);
  plk::GameObject* gateObject = Piece("Gate3");
  Doubler* gate = gateObject->GetComponent<Doubler>();
  b->OnTriggerEnter(*gateObject);
  // A gate of three owes two copies besides the ball itself. totalBallsSpawning holds the copies
  // still owed and falls by one a frame as they appear.
  EXPECT_EQ(gv::totalBallsSpawning, 2);
  EXPECT_NEAR(b->savedScale, 0.03f, 1e-6);
  b->OnTriggerEnter(*gateObject);  // bouncing back in does nothing
  EXPECT_EQ(gv::totalBallsSpawning, 2);

  auto atGate = [&](Ball* copy) {
    // A gate with no trigger box has no width to spread copies over: each rests on its origin.
    plk::Vec3 resting = gateObject->localPosition() + plk::Vec3{0, 0.015f, 0};
    EXPECT_NEAR((copy->gameObject().localPosition() - resting).Length(), 0, 1e-4);
    EXPECT_NEAR(copy->gameObject().localScale().x, 0.03f, 1e-6);
    EXPECT_TRUE(copy->HasPassed(gate)) << "a copy never splits at the gate that made it";
  };
  Frames(1);
  ASSERT_EQ(core_->balls.size(), 2u);
  EXPECT_EQ(gv::totalBallsSpawning, 1);
  atGate(BallAt(1));
  Frames(1);
  ASSERT_EQ(core_->balls.size(), 3u);
  EXPECT_EQ(gv::totalBallsSpawning, 0);
  atGate(BallAt(2));
  Frames(3);
  EXPECT_EQ(core_->balls.size(), 3u);
  EXPECT_EQ(gate->totalAdd, 2);
  EXPECT_EQ(gate->totalRemove, 2);
  BallAt(1)->OnTriggerEnter(*gateObject);
  EXPECT_EQ(gv::totalBallsSpawning, 0);
}

TEST_F(PlayTest, AGateStillSplittingHoldsCompletionUntilTheCopiesAreDone) {
  StartPlaying();
  Ball* b = BallAt(0);
  b->OnTriggerEnter(*Piece("Gate3"));
  Score(b);
  EXPECT_FALSE(gv::levelDone) << "two copies are still owed";
  // One copy appears per frame, so two frames settle the debt and completion depends on the balls
  // alone again.
  Frames(2);
  ASSERT_EQ(core_->balls.size(), 3u);
  Score(BallAt(1));
  EXPECT_FALSE(gv::levelDone);
  Score(BallAt(2));
  EXPECT_TRUE(gv::levelDone);
  EXPECT_EQ(gv::score, 3);
}

TEST_F(PlayTest, TenBallsWithThreeStuckArmTheForceEndTimerAndCompleteThreeSecondsLater) {
  StartPlaying();
  for (int i = 0; i < 9; ++i) core_->SendBall(false);
  ASSERT_EQ(core_->balls.size(), 10u);
  // Six scores out of ten leave four in play, one more than the timer's limit of three.
  for (int i = 0; i < 6; ++i) Score(BallAt(i));
  EXPECT_FALSE(core_->IsInvoking("ForcedFireComplete")) << "four in play: no timer";
  Score(BallAt(6));
  EXPECT_TRUE(core_->IsInvoking("ForcedFireComplete")) << "three in play: the timer runs";
  Run(2.9);
  EXPECT_FALSE(gv::levelDone);
  // 2.9 + 0.15 = 3.05 s, just past the three-second timer.
  Run(0.15);
  EXPECT_TRUE(gv::levelDone) << "the three stuck balls no longer hold the stage";
  EXPECT_EQ(gv::score, 7);
  Score(BallAt(7));
  EXPECT_EQ(gv::score, 7) << "a score after completion is ignored";
}

// The last score left many balls in play, which then fell out until two were left stuck (in a
// boss's dish, out of the goal's reach): the losses arm the timer as a score would, or the stage
// would wait forever for a ball that never moves.
TEST_F(PlayTest, LossesAfterTheLastScoreThatLeaveTwoStuckArmTheForceEndTimer) {
  StartPlaying();
  for (int i = 0; i < 9; ++i) core_->SendBall(false);
  Score(BallAt(0));
  EXPECT_FALSE(core_->IsInvoking("ForcedFireComplete")) << "nine in play: no timer";
  for (int i = 1; i < 6; ++i) Lose(BallAt(i));
  EXPECT_FALSE(core_->IsInvoking("ForcedFireComplete")) << "four in play: no timer";
  Lose(BallAt(6));
  EXPECT_TRUE(core_->IsInvoking("ForcedFireComplete")) << "three in play: the timer runs";
  Lose(BallAt(7));
  EXPECT_TRUE(core_->IsInvoking("ForcedFireComplete"));
  // No game time has passed since the timer was armed, so the three seconds are counted from here.
  Run(2.9);
  EXPECT_FALSE(gv::levelDone);
  Run(0.15);
  EXPECT_TRUE(gv::levelDone) << "the two stuck balls no longer hold the stage";
  EXPECT_EQ(gv::score, 1);
}

TEST_F(PlayTest, AllBallsLostWithNoneScoredOpensTheOutOfBallsPopupAndReportsAFail) {
  StartPlaying();
  core_->SendBall(false);
  // Set to a non-zero value so that the 0 checked below shows the fail cleared it.
  gv::triggerDoubleMultipliers = 1;
  Lose(BallAt(0));
  EXPECT_FALSE(core_->outOfBalls->gameObject().activeSelf()) << "one ball is still in play";
  Lose(BallAt(1));
  EXPECT_TRUE(core_->outOfBalls->gameObject().activeSelf());
  EXPECT_EQ(EventsWith("\"status\":\"fail\""), 1);
  EXPECT_EQ(gv::triggerDoubleMultipliers, 0);
  EXPECT_FALSE(gv::levelDone);
  EXPECT_EQ(core_->balls.size(), 2u) << "the balls stay until the popup's choice";
}

TEST_F(PlayTest, AllLostAfterAScoreCompletesTheStageInsteadOfFailing) {
  StartPlaying();
  core_->SendBall(false);
  core_->SendBall(false);
  core_->SendBall(false);
  core_->SendBall(false);  // five balls: a score leaves four, no timer
  Score(BallAt(0));
  // The losses pass through three in play, which arms the timer, but no Run follows: completion
  // has to come from the last loss itself.
  for (size_t i = 1; i < 5; ++i) Lose(BallAt(i));
  EXPECT_TRUE(gv::levelDone);
  EXPECT_FALSE(core_->outOfBalls->gameObject().activeSelf());
  EXPECT_EQ(EventsWith("\"status\":\"fail\""), 0);
}

TEST_F(PlayTest, BallsInPlayCountOnlyTheLiveOnesWhateverOrderTheyLeaveIn) {
  StartPlaying();
  for (int i = 0; i < 6; ++i) core_->SendBall(false);  // seven balls
  ASSERT_EQ(core_->CheckBalls(), 7);
  Score(BallAt(1));
  EXPECT_EQ(core_->CheckBalls(), 6) << "a score behind a live ball";
  Score(BallAt(0));
  EXPECT_EQ(core_->CheckBalls(), 5) << "then the one before it";
  // The list holds handles, so the destroyed ball's entry stays in place and the indexes used
  // below still mean the same balls.
  plk::Scene::Destroy(&BallAt(2)->gameObject());
  Frames(1);
  EXPECT_EQ(core_->CheckBalls(), 4) << "a destroyed ball";
  BallAt(3)->lost = true;
  EXPECT_EQ(core_->CheckBalls(), 3);
  // Ball 4 leaves and ball 3 returns, so the live ones are 3, 5 and 6.
  Score(BallAt(4));
  BallAt(3)->lost = false;  // released by a lock
  EXPECT_EQ(core_->CheckBalls(), 3) << "a lost ball may come back";

  // Ball 3 is live but left out of the new list, so the count must drop to 2.
  std::vector<plk::Handle<Ball>> kept = {core_->balls[5], core_->balls[6]};
  core_->balls = kept;
  EXPECT_EQ(core_->CheckBalls(), 2) << "a new list is counted from its start";
  core_->KillBalls();
  EXPECT_EQ(core_->CheckBalls(), 0);
  core_->SendBall(false);
  EXPECT_EQ(core_->CheckBalls(), 1);
}

TEST_F(PlayTest, FloatingTextsStopPastFiftyAlive) {
  StartPlaying();
  // The limit is tested before the new text is added: at 51 alive it is refused, at 50 it is
  // allowed, so 51 is the most there can be. Coins follow the same limit with their own counter.
  gv::activeTextSpam = 51;
  core_->FireTextSpam(BallAt(0));
  EXPECT_EQ(gv::activeTextSpam, 51);
  gv::activeTextSpam = 50;
  core_->FireTextSpam(BallAt(0));
  EXPECT_EQ(gv::activeTextSpam, 51);
  gv::activeCoinSpam = 51;
  core_->FireCoin(&Stage()->gameObject(), &Stage()->gameObject(), false);
  EXPECT_EQ(gv::activeCoinSpam, 51);
}

TEST_F(PlayTest, AKeyCollectedAddsOneAndSaves) {
  StartPlaying();
  // Starting the stage may have saved already, so only the increase is checked.
  int saves = Saves();
  core_->AddKey();
  EXPECT_EQ(pd::saveData->keys, 1);
  EXPECT_EQ(Saves(), saves + 1);
}

}  // namespace
