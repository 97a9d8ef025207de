/*
 * Covers the debug aids: the level picker and its dots, the text layer and the frame-time
 * read-out. StartDebug starts the game with or without the debug switch, and the same settings
 * click then opens either the picker or the ordinary settings window. The dots carry a stage or
 * boss number, which the controller uses to load that level when the dot's button is passed to it.
 */
#include <set>
#include <string>
#include <vector>

#include "common/ButtonCore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "common/FBRef.h"
#include "screens/DebugDot.h"
#include "screens/DebugLayer.h"
#include "screens/DebugMenu.h"
#include "screens/FPSDisplay.h"
#include "screens/MaxOverlay.h"
#include "tests/game/GameFixture.h"

namespace {

class DebugToolsTest : public GameTest {
 protected:
  // The switch is set before Start so that the game comes up with it. PlayBtn then leaves the
  // consent screen.
  void StartDebug(bool on) {
    debug_ = on;
    Start();
    core_->gdprManager->PlayBtn();
    Run(2);
  }
  // Passing true includes inactive dots. Without it, an empty result under a closed picker would
  // prove nothing.
  std::vector<DebugDot*> Dots() const {
    std::vector<DebugDot*> dots;
    core_->debugMenu->gameObject().GetComponentsInChildren<DebugDot>(dots, true);
    return dots;
  }
};

TEST_F(DebugToolsTest, WithoutTheDebugSwitchSettingsShowsTheWindowButNeverThePicker) {
  StartDebug(false);
  EXPECT_FALSE(core_->debugActive);
  core_->ButtonClick("settings");
  EXPECT_TRUE(core_->maxOverlay->settingsWindow->activeSelf());
  EXPECT_FALSE(core_->debugMenu->gameObject().activeSelf());
  EXPECT_TRUE(Dots().empty());
  EXPECT_TRUE(core_->debugMenu->firstOpen);
}

TEST_F(DebugToolsTest, ThePickerBuildsItsGridOnceInRowsOfEightWithTheBossRowBelow) {
  StartDebug(true);
  ASSERT_TRUE(core_->debugActive);
  // Set before the first opening, since the grid is built then and kept. Five worlds give 15
  // stages, three for each.
  gv::worldMax = 5;
  gv::bossMax = 3;
  core_->ButtonClick("settings");
  EXPECT_TRUE(core_->debugMenu->gameObject().activeSelf());
  EXPECT_FALSE(core_->maxOverlay->gameObject().activeSelf());
  core_->ButtonClick("debugClose");
  EXPECT_FALSE(core_->debugMenu->gameObject().activeSelf());
  core_->ButtonClick("settings");

  std::vector<DebugDot*> dots = Dots();
  ASSERT_EQ(dots.size(), 18u);  // 15 stages, 3 bosses, built once over two openings
  std::vector<int> perRow;
  std::set<float> stageRows;
  // For example, stage 10 is in column 2 of row 1, so x is -459 + 260 = -199 and y is 769 - 130 =
  // 639.
  for (int i = 0; i < 15; ++i) {
    const DebugDot* d = dots[i];
    EXPECT_EQ(d->savedID, i);
    EXPECT_FALSE(d->savedBoss);
    EXPECT_EQ(d->lvlTxt->text, std::to_string(i));
    EXPECT_EQ(d->dotBkgd->color, (plk::Color{0x1a / 255.0f, 0x71 / 255.0f, 0xe7 / 255.0f, 1}));
    const plk::Vec3 p = d->gameObject().localPosition();
    EXPECT_FLOAT_EQ(p.x, -459 + 130 * (i % 8));
    EXPECT_FLOAT_EQ(p.y, 769 - 130 * (i / 8));
    EXPECT_FLOAT_EQ(d->gameObject().localScale().x, 0.6f);
  }
  for (int i = 0; i < 3; ++i) {
    const DebugDot* d = dots[15 + i];
    EXPECT_EQ(d->savedID, i);
    EXPECT_TRUE(d->savedBoss);
    EXPECT_EQ(d->dotBkgd->color, (plk::Color{0xe7 / 255.0f, 0x1a / 255.0f, 0x1a / 255.0f, 1}));
    EXPECT_FLOAT_EQ(d->gameObject().localPosition().x, -459 + 130 * i);
    // Fifteen stages end in row 1 at y 639, so the bosses sit at 379.
    EXPECT_FLOAT_EQ(d->gameObject().localPosition().y, 639 - 260);  // 260 below the last stage row
  }
}

TEST_F(DebugToolsTest, APressedDotLoadsItsStageOrBossThroughTheController) {
  StartDebug(true);
  core_->ButtonClick("settings");
  std::vector<DebugDot*> dots = Dots();
  ASSERT_GT(dots.size(), 7u);
  auto* button = dots[7]->gameObject().GetComponent<ButtonCore>();
  ASSERT_NE(button, nullptr);
  core_->ButtonClick("debugLvl", button);
  EXPECT_EQ(core_->savedLevel(), gv::GetWorldPath(7, false));
  EXPECT_EQ(core_->balls.size(), 1u);
  // Bosses are built after the stages, so the last dot is a boss.
  auto* boss = dots.back()->gameObject().GetComponent<ButtonCore>();
  core_->ButtonClick("debugLvl", boss);
  EXPECT_EQ(core_->savedLevel(), gv::GetWorldPath(dots.back()->savedID, true));
}

TEST_F(DebugToolsTest, TheLayerCarriesTheTuningSummaryAndTheReadOutSmoothsTheFrameTime) {
  StartDebug(true);
  ASSERT_NE(core_->Fire, nullptr);
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // prefix test.
  EXPECT_EQ(core_->debugLayer->txt->text.rfind(core_->Fire->DebugSummary(), 0), 0u);  // later lines append
  // An empty summary would pass the prefix test against an empty text.
  EXPECT_FALSE(core_->debugLayer->txt->text.empty());
  // 0.0125 s is 12.5 ms, and 1 / 0.0125 gives 80 frames a second.
  EXPECT_EQ(FPSDisplay::Format(0.0125f), "12.5 ms (80 fps)");
  FPSDisplay* fps = nullptr;
  for (auto& r : scene_->roots())
    if (!fps) fps = r->GetComponent<FPSDisplay>();
  ASSERT_NE(fps, nullptr);
  EXPECT_NEAR(fps->deltaTime, plk::kHeadlessFrameSeconds, 0.002);  // 120 frames of 1/60 s
}

}  // namespace
