/*
 * Checks the level meter and the scrolling background, which both take their look from the
 * controller's current stage. `UpdateMeter` copies shared state, such as `levelLocation`, the
 * score, the saved gold and the stage's colours, into the widgets, so the tests change that state
 * and call it again. The background tests add a second stage as `nextWorld` and check that the
 * panels run from one stage's gradient into the other's.
 */
#include "PlayfieldFixture.h"
#include "common/Util.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UICornersGradient.h"
#include "playfield/BkgdManager.h"
#include "playfield/MeterManager.h"
#include "common/FBRef.h"

namespace {

bool Same(const plk::Color& a, const plk::Color& b) {
  // Colours are compared channel by channel with a small tolerance, alpha included, since they are
  // floats.
  return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
         std::abs(a.a - b.a) < 1e-5f;
}

class MeterManagerTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    meter_ = MeterManager::Build(*scene().CreateObject("Meter", canvas_));
    // Set after `Build`, so the meter has to read the colour at each update and not keep one from
    // its construction.
    world_->levelBarColor = kBar;
  }
  const plk::Color kBar{0.2f, 0.6f, 1.0f, 1};
  const plk::Color kBlack{0, 0, 0, 1};
  MeterManager* meter_ = nullptr;
};

TEST_F(MeterManagerTest, FillTableByStagesDone) {
  struct Case {
    int location;
    float fill;
    int coloured;
  };
  // Each row gives the stages done, the filled share of the bar and how many markers take the bar
  // colour. With 2 done the fill is 0.488, the first two markers are coloured and the third is
  // black.
  const Case cases[] = {{0, 0, 0}, {1, 0.203f, 1}, {2, 0.488f, 2}, {3, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    gv::levelLocation = c.location;
    meter_->UpdateMeter(false);
    EXPECT_FLOAT_EQ(meter_->fillImage->fillAmount, c.fill);
    plk::Image* markers[] = {meter_->fillCircle0, meter_->fillCircle1, meter_->fillCircle2};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Same(markers[i]->color, i < c.coloured ? kBar : kBlack)) << i;
  }
}

TEST_F(MeterManagerTest, AnUnknownStageCountKeepsTheFillAndBlacksTheMarkers) {
  for (int location : {4, -1}) {
    SCOPED_TRACE(location);
    gv::levelLocation = 2;
    // Each pass first sets a known fill of 0.488 and two coloured markers, so both the kept fill
    // and the blackened markers are visible effects of the second update.
    meter_->UpdateMeter(false);
    gv::levelLocation = location;
    meter_->UpdateMeter(false);
    EXPECT_FLOAT_EQ(meter_->fillImage->fillAmount, 0.488f);
    for (plk::Image* m : {meter_->fillCircle0, meter_->fillCircle1, meter_->fillCircle2})
      EXPECT_TRUE(Same(m->color, kBlack));
  }
}

TEST_F(MeterManagerTest, ShowsLevelNumbersScoreGoldAndStageColour) {
  pd::saveData->currentLevel = 0;
  // Too large for 32 bits, so gold cut down to an `int` on its way to the text would show here.
  pd::saveData->gold = 5000000000LL;
  gv::score = 17;
  meter_->UpdateMeter(false);
  // The saved level counts from 0, so level 0 appears as 1, with 2 as the next.
  EXPECT_EQ(meter_->preLevel->text, "1");
  EXPECT_EQ(meter_->postLevel->text, "2");
  EXPECT_EQ(meter_->scoreTxt->text, "17");
  EXPECT_EQ(meter_->coinTxt->text, "5000000000");
  EXPECT_TRUE(Same(meter_->preBkgdCircle->color, kBar));
  EXPECT_TRUE(Same(meter_->postBkgdCircle->color, kBar));
}

TEST_F(MeterManagerTest, BossStageSwapsTheBarAndTheSignFollowsTheNextLevel) {
  world_->isBoss = true;
  meter_->UpdateMeter(false);
  EXPECT_FALSE(meter_->levelBar->activeSelf());
  EXPECT_TRUE(meter_->bossDisplay->activeSelf());
  // The bar and the boss display follow the current stage, while the sign depends on the tuning's
  // frequency. The sign can therefore be off during a boss stage.
  EXPECT_FALSE(meter_->bossSign->activeSelf());
  tuning_.boss_frequency = 1;  // the next level is a boss while the counter is at 0
  meter_->UpdateMeter(false);
  EXPECT_TRUE(meter_->bossSign->activeSelf());
  world_->isBoss = false;
  meter_->UpdateMeter(false);
  EXPECT_TRUE(meter_->levelBar->activeSelf());
  EXPECT_FALSE(meter_->bossDisplay->activeSelf());
}

TEST_F(MeterManagerTest, ScoreBouncesOutAndBackInTwoTenths) {
  meter_->UpdateMeter(true);
  // 0.9 is the resting width. The bounce peaks at 1.3 after 0.1 s and is back by 0.2 s, so the
  // last check, at 0.25 s, also expects the tween to have ended.
  EXPECT_NEAR(meter_->scoreHolder->localScale().x, 0.9f, 1e-5);
  Simulate(0.1);
  EXPECT_NEAR(meter_->scoreHolder->localScale().x, 1.3f, 0.02);
  EXPECT_NEAR(meter_->scoreHolder->localScale().z, 1.0f, 0.02);
  Simulate(0.15);
  EXPECT_NEAR(meter_->scoreHolder->localScale().x, 0.9f, 1e-4);
  EXPECT_FALSE(plk::Tween::IsTweening(meter_->scoreHolder));
}

TEST_F(MeterManagerTest, NoStageChangesNothing) {
  pd::saveData->gold = 99;
  // With the stage reference empty the update must return before touching anything, so the gold of
  // 99 does not reach the text and no bounce starts.
  core_->world.Reset();
  meter_->UpdateMeter(true);
  EXPECT_EQ(meter_->coinTxt->text, "0");
  EXPECT_FALSE(plk::Tween::IsTweening(meter_->scoreHolder));
}

TEST_F(MeterManagerTest, ToggleHidesTheBarOrTheScore) {
  meter_->ToggleScore(false);
  EXPECT_FALSE(meter_->scoreHolder->activeSelf());
  meter_->Toggle(false);
  EXPECT_FALSE(meter_->gameObject().activeSelf());
}

class BkgdManagerTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    bkgd_ = BkgdManager::Build(*scene().CreateObject("Bkgd", canvas_));
    world_->gradientTop = kBlueTop;
    world_->gradientBottom = kBlueBottom;
    next_ = MakeStage("Next");
    next_->gradientTop = kRedTop;
    next_->gradientBottom = kRedBottom;
    // The scroll needs both stages: the current one for the first panel and this one for the last.
    core_->nextWorld = next_;
  }
  const plk::Color kBlueTop{0.1f, 0.3f, 0.9f, 1}, kBlueBottom{0.3f, 0.6f, 1, 1};
  const plk::Color kRedTop{0.9f, 0.1f, 0.2f, 1}, kRedBottom{1, 0.5f, 0.4f, 1};
  BkgdManager* bkgd_ = nullptr;
  World* next_ = nullptr;
};

TEST_F(BkgdManagerTest, ScrollRunsFromThisStageThroughASeamToTheNext) {
  bkgd_->ScrollBkgd();
  struct Row {
    const char* label;
    plk::UICornersGradient* panel;
    plk::Color top, bottom;
  };
  const Row rows[] = {{"bkgd0", bkgd_->bkgd0, kBlueTop, kBlueBottom},
                      {"seam", bkgd_->bkgd1, kBlueBottom, kRedTop},
                      {"bkgd2", bkgd_->bkgd2, kRedTop, kRedBottom}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_TRUE(Same(r.panel->m_topLeftColor, r.top) && Same(r.panel->m_topRightColor, r.top));
    EXPECT_TRUE(Same(r.panel->m_bottomLeftColor, r.bottom) && Same(r.panel->m_bottomRightColor, r.bottom));
    EXPECT_TRUE(r.panel->gameObject().activeSelf());
  }
  Simulate(0.5);
  EXPECT_NEAR(bkgd_->bkgdScroll->localPosition().y, BkgdManager::kScrollDistance / 2, 1e-3);
  // 1.1 s in total, just past the one-second scroll, so the panel must have stopped exactly at the
  // full distance.
  Simulate(0.6);
  EXPECT_NEAR(bkgd_->bkgdScroll->localPosition().y, BkgdManager::kScrollDistance, 1e-4);
}

TEST_F(BkgdManagerTest, ResetShowsThisStageAtTheTop) {
  bkgd_->ScrollBkgd();
  Simulate(1.1);
  // The current stage has not changed, so the reset puts its own blue gradient back at the start
  // position, not the next stage's red.
  bkgd_->ResetMe();
  EXPECT_NEAR(bkgd_->bkgdScroll->localPosition().y, 0, 1e-6);
  EXPECT_TRUE(Same(bkgd_->bkgd0->m_topLeftColor, kBlueTop));
  EXPECT_TRUE(Same(bkgd_->bkgd0->m_bottomRightColor, kBlueBottom));
}

}  // namespace
