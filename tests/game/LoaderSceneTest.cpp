/*
 * Runs the loader scene frame by frame on a headless clock and checks the order of the start:
 * launch, load, pause at the loaded mark, hand-over to the game scene. gv::core marks the
 * boundary, as it stays null until the new scene is activated. A second fixture drives the cover's
 * ball splits by hand and checks their offsets, their count and the closing shrink.
 */
#include <string>
#include <vector>

#include "game/LoaderScene.h"
#include "monetisation/GDPRManager.h"
#include "platform/GameObject.h"
#include "screens/GameCoverLoader.h"
#include "screens/LoadScreen.h"
#include "tests/game/GameFixture.h"
#include "tests/platform/SceneFixture.h"

namespace {

class LoaderTest : public GameTest {
 protected:
  void StartLoader(std::function<bool()> launchDone = [] { return true; }) {
    Launch();
    screen_ = LoaderScene::Build(*scene_, std::move(launchDone));
  }
  void Frame() { Run(plk::kHeadlessFrameSeconds); }
  // A canvas already marked for destruction counts as gone, even while it is still listed among
  // the roots.
  bool LoaderShown() const {
    for (const auto& r : scene_->roots())
      if (r->name() == "LoaderCanvas" && !r->destroyPending()) return true;
    return false;
  }
  LoadScreen* screen_ = nullptr;
};

TEST_F(LoaderTest, TheLoadHoldsAtTheMarkAndHandsOverAFifthOfASecondLater) {
  StartLoader();
  Frame();
  EXPECT_EQ(screen_->ao, nullptr);  // one frame first
  Frame();
  ASSERT_NE(screen_->ao, nullptr);
  // Shared ownership keeps the load readable after the activation has taken the loader away.
  std::shared_ptr<plk::SceneLoad> ao = screen_->ao;
  EXPECT_GE(ao->stepCount(), 5u);  // configuration, sounds, fonts, the stage files, the scene
  float last = -1;
  int frames = 0;
  // The cap of 100 frames turns a stalled load into a failed assertion below instead of an endless
  // loop.
  while (ao->progress() != plk::SceneLoad::kLoadedMark && frames++ < 100) {
    EXPECT_GT(ao->progress(), last);
    EXPECT_LT(ao->progress(), plk::SceneLoad::kLoadedMark);
    last = ao->progress();
    EXPECT_EQ(gv::core, nullptr);  // the game scene sleeps until the hand-over
    Frame();
  }
  ASSERT_EQ(ao->progress(), plk::SceneLoad::kLoadedMark);
  const double loadedAt = plk::Time::time();
  while (!ao->allowSceneActivation && plk::Time::time() < loadedAt + 1) {
    EXPECT_EQ(ao->progress(), plk::SceneLoad::kLoadedMark);
    EXPECT_TRUE(LoaderShown());
    Frame();
  }
  // The flag is looked at once a frame, so the measured delay may be off by one frame; 1e-9
  // absorbs rounding.
  EXPECT_NEAR(plk::Time::time() - loadedAt, LoadScreen::kHandOverDelay, plk::kHeadlessFrameSeconds + 1e-9);
  EXPECT_EQ(gv::core, nullptr);
  Frame();  // the activation
  EXPECT_TRUE(ao->isDone());
  EXPECT_EQ(ao->progress(), 1);
  EXPECT_FALSE(LoaderShown());
  ASSERT_NE(gv::core, nullptr);
  core_ = GameCore();
  Run(1);
  EXPECT_TRUE(core_->gdprManager->gameObject().activeInHierarchy());  // a first start asks for consent
}

TEST_F(LoaderTest, TheLoaderWaitsForTheLaunchBeforeLoadingAnything) {
  bool launched = false;
  // Captured by reference, so setting the local below is what releases the load.
  StartLoader([&launched] { return launched; });
  Run(2);
  ASSERT_NE(screen_->ao, nullptr);
  // The load object exists by now but is held on its first step with nothing done.
  EXPECT_EQ(screen_->ao->stepsDone(), 0u);
  EXPECT_EQ(screen_->ao->currentStep(), "configuration");
  launched = true;
  Run(3);
  EXPECT_TRUE(screen_ == nullptr || !LoaderShown());
  EXPECT_NE(gv::core, nullptr);
}

class CoverTest : public plk::SceneTest {};

TEST_F(CoverTest, SplitsAlternateSidewaysAndUpWithGrowingSpacingAndStopAfterEight) {
  plk::GameObject* root = scene().CreateObject("Cover");
  GameCoverLoader* cover = root->AddComponent<GameCoverLoader>();
  plk::GameObject* ball = scene().CreateObject("Ball", root);
  cover->splitBalls.push_back(ball);
  cover->splitSpaceCount = 1;
  Frames(1);
  cover->CancelInvoke();  // the test drives the splits, not the cover's own timeline
  struct Row {
    int axis;
    float offset;
  };
  // Axis 0 is x and 1 is y. The spacing grows after each sideways and upward pair: 60, 60, then
  // 120.
  const Row rows[] = {{0, 60}, {1, 60}, {0, 120}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.axis);
    const plk::Vec3 before = ball->localPosition();
    cover->Split();
    Frames(30);  // 0.5 s: the 0.3 s moves are done
    // A split doubles the list, so the middle entry is the first ball added: index 1 of 2, 2 of 4,
    // 4 of 8.
    plk::GameObject* copy = cover->splitBalls[cover->splitBalls.size() / 2];
    const float moved = row.axis == 0 ? ball->localPosition().x - before.x : ball->localPosition().y - before.y;
    const float copied = row.axis == 0 ? copy->localPosition().x - before.x : copy->localPosition().y - before.y;
    EXPECT_NEAR(moved, -row.offset, 1e-3);
    EXPECT_NEAR(copied, row.offset, 1e-3);
  }
  // Three splits are done above; five more make eight, and one ball doubled eight times is 256.
  for (int i = 3; i < 8; ++i) cover->Split();
  EXPECT_EQ(cover->splitBalls.size(), 256u);
  EXPECT_EQ(cover->splitCount, 8);
  cover->Split();  // a ninth changes nothing
  EXPECT_EQ(cover->splitBalls.size(), 256u);
  EXPECT_EQ(cover->splitCount, 8);
  cover->EndMe();
  Frames(40);
  for (plk::GameObject* b : cover->splitBalls) EXPECT_EQ(b->localScale().x, 0);
}

}  // namespace
