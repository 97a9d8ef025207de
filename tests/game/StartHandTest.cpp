#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "playfield/Doubler.h"
#include "playfield/World.h"
#include "screens/StartScreen.h"
#include "tests/game/GameFixture.h"

namespace {

class StartHandTest : public GameTest {
 protected:
  bool HandShown() const { return core_->startScreen->pointer->activeInHierarchy(); }
  // The start screen as a level opens it.
  void OpenStart(int32_t level) {
    pd::saveData->currentLevel = level;
    core_->startScreen->Open();
    Run(0.1);
  }
  // A press on the board, moved `dx` reference units sideways, and let go.
  void Drag(float dx) {
    const float px = dx * 0.5f;  // the window is half the reference width
    plk::Input::PointerDown(270, 480);
    Run(0.05);
    plk::Input::PointerMove(270 + px, 480);
    Run(0.05);
    plk::Input::PointerUp(270 + px, 480);
    Run(0.05);
  }
};

TEST_F(StartHandTest, TheHandShowsOnTheFirstTwoLevelsUntilTheFirstSteeringDragForGood) {
  StartAndAccept();
  ASSERT_TRUE(core_->StartScreenShown());
  EXPECT_TRUE(HandShown());
  OpenStart(1);
  EXPECT_TRUE(HandShown()) << "level 2";
  OpenStart(2);
  EXPECT_FALSE(HandShown()) << "level 3 and on";
  OpenStart(0);
  Drag(5);  // a tap with a tremor is no steering
  OpenStart(0);
  EXPECT_TRUE(HandShown());
  Drag(120);
  OpenStart(0);
  EXPECT_FALSE(HandShown()) << "steered once";
  plk::Prefs::Flush();
  Start();  // the next start of the game keeps it away
  Run(2);
  OpenStart(0);
  EXPECT_FALSE(HandShown());
}

// Over the first stage of each level that shows the hand, every gate sits above the band the
// hand drags along.
TEST_F(StartHandTest, TheHandDragsBelowEveryGateOfTheStagesItShowsOn) {
  for (int32_t level = 0; level < StartScreen::kHandLevels; ++level) {
    SCOPED_TRACE(level);
    StartAndAccept();
    pd::saveData->currentLevel = level;
    core_->KillBalls();
    World* w = core_->MakeWorld(true, false, 0, false);
    ASSERT_NE(w, nullptr);
    Run(2);
    OpenStart(level);
    ASSERT_TRUE(HandShown());
    const plk::Camera* camera = core_->mainCamera ? core_->mainCamera->GetComponent<plk::Camera>() : nullptr;
    ASSERT_NE(camera, nullptr);
    const float handTop = plk::RectTransform::Of(*core_->startScreen->pointer).worldBounds().yMax;
    std::vector<Doubler*> gates;
    w->gameObject().GetComponentsInChildren(gates, true);
    ASSERT_FALSE(gates.empty());
    for (const Doubler* g : gates) {
      plk::Vec2 at;
      ASSERT_TRUE(camera->WorldToScreenPoint(g->gameObject().position(), {540, 960}, at));
      EXPECT_GT(at.y, handTop + 20) << g->gameObject().name();
    }
  }
}

}  // namespace
