#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "playfield/Doubler.h"
#include "playfield/World.h"
#include "screens/RemoveAdsBar.h"
#include "screens/StartScreen.h"
#include "tests/game/GameFixture.h"
#include "tests/game/OnScreen.h"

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
  const plk::Camera* MainCamera() const {
    return core_->mainCamera ? core_->mainCamera->GetComponent<plk::Camera>() : nullptr;
  }
  std::vector<Doubler*> Gates(World& w) const {
    std::vector<Doubler*> gates;
    w.gameObject().GetComponentsInChildren(gates, true);
    return gates;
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
    const plk::Camera* camera = MainCamera();
    ASSERT_NE(camera, nullptr);
    const float handTop = plk::RectTransform::Of(*core_->startScreen->pointer).worldBounds().yMax;
    const std::vector<Doubler*> gates = Gates(*w);
    ASSERT_FALSE(gates.empty());
    for (const Doubler* g : gates) {
      plk::Vec2 at;
      ASSERT_TRUE(camera->WorldToScreenPoint(g->gameObject().position(), {540, 960}, at));
      EXPECT_GT(at.y, handTop + 20) << g->gameObject().name();
    }
  }
}

// The caption's box lies wholly below the gates' value labels, the lowest of which stands at the
// goal's mouth, and the hand stays under the caption.
void ExpectCaptionClearsLabels(const Core& core) {
  World* w = core.world.Get();
  ASSERT_TRUE(w && core.mainCamera);
  float labelsBottom = on_screen::kScreen.y;
  std::vector<Doubler*> gates;
  w->gameObject().GetComponentsInChildren(gates, true);
  for (const Doubler* g : gates) labelsBottom = std::min(labelsBottom, on_screen::Label(*core.mainCamera, *g->doubleTxt).yMin);
  const plk::UiRect caption = plk::RectTransform::Of(*core.startScreen->caption).worldBounds();
  EXPECT_LT(caption.yMax, labelsBottom);
  EXPECT_LT(plk::RectTransform::Of(*core.startScreen->pointer).worldBounds().yMax, caption.yMin);
}

TEST_F(StartHandTest, TheCaptionClearsTheGoalLabelOnEveryFirstStage) {
  StartAndAccept();
  for (int design = 0; design <= 17; ++design) {
    const std::string path = "World" + std::to_string(design) + "a";
    SCOPED_TRACE(path);
    core_->PlayStagePath(path, 0);
    Run(0.5);
    OpenStart(0);
    ExpectCaptionClearsLabels(*core_);
  }
  // A mouth lower than any shipped stage's: the caption and the hand move down with it.
  core_->PlayStagePath("World0a", 0);
  Run(0.5);
  plk::GameObject* mouth = core_->world->gameObject().FindChild("mouth");
  ASSERT_NE(mouth, nullptr);
  mouth->SetLocalPosition(mouth->localPosition() + plk::Vec3{0, 0, -0.2f});
  OpenStart(0);
  ExpectCaptionClearsLabels(*core_);
}

// On every phone and tablet shape the hand's box drags between the caption and the remove-ads
// strip, overlapping neither.
TEST_F(StartHandTest, TheHandDragsClearOfTheRemoveAdsStrip) {
  const plk::Vec2 windows[] = {{540, 960}, {480, 854}, {900, 1200}, {1440, 2560}, {360, 800}};
  for (const plk::Vec2 window : windows) {
    SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
    Start(int(window.x), int(window.y));
    Run(0.5);  // the consent popup shows once the game scene is up
    core_->gdprManager->PlayBtn();
    Run(2);
    ASSERT_TRUE(HandShown());
    plk::GameObject* strip = core_->removeAdsBar->ShownStrip();
    ASSERT_NE(strip, nullptr);
    const float onePixel = 1;
    const plk::UiRect hand = plk::RectTransform::Of(*core_->startScreen->pointer).worldBounds();
    EXPECT_GE(hand.yMin + onePixel, plk::RectTransform::Of(*strip).worldBounds().yMax);
    EXPECT_LE(hand.yMax, plk::RectTransform::Of(*core_->startScreen->caption).worldBounds().yMin + onePixel);
  }
}

}  // namespace
