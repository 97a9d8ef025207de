/*
 * Checks how a horizontal drag on the touch layer turns into a tilt of the current stage about z.
 * Press, Move and Release feed the simulated pointer first and then call the layer or run a frame,
 * so the layer sees the new position when it acts. The tilt is the stage's angle at the press plus
 * the distance dragged, limited to the tuned maximum on both sides. Other tests cover what a press
 * does to the start screen and the extra ball sign, and what interrupts a drag.
 */
#include "playfield/TouchLayer.h"

#include <cmath>

#include "playfield/ExtraBallSign.h"
#include "tests/playfield/FieldFixture.h"

namespace {

class TouchLayerTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // The limit is fixed here so that the clamped results below, 29 and -29, do not depend on the
    // default tuning.
    tuning.rotation_max = 29;
    layer = scene().CreateObject("TouchLayer")->AddComponent<TouchLayer>();
  }
  void Press(float x) {
    plk::Input::PointerDown(x, 900);
    layer->Press();
  }
  void Move(float x) {
    // A move has no handler call of its own: the layer picks up the pointer during the frame, so
    // without the frame the tilt would not change.
    plk::Input::PointerMove(x, 900);
    Frames(1);
  }
  void Release(float x) {
    plk::Input::PointerUp(x, 900);
    layer->Release();
  }
  // The stage's z angle in (-180, 180].
  static float Tilt(const World* w) {
    float z = w->gameObject().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  TouchLayer* layer = nullptr;
};

TEST_F(TouchLayerTest, DragTiltsTheStageFromThePressAndClampsAtTheLimit) {
  struct Step { const char* label; enum { Down, Drag, Up } op; float x; float tilt; };
  struct Case { const char* label; float startTilt; Step steps[4]; int count; };
  // On this screen one pixel is worth 0.4 degrees, and left is positive. 500 to 450 gives 50 * 0.4
  // = 20, and 400 would give 40 but stops at 29. From -25, moving 20 px right gives -33, held at
  // -29. A start of 350 counts as -10, so 10 px left ends at -6.
  const Case cases[] = {
      {"level stage, 50 px left then 100", 0, {{"to 450", Step::Down, 500, 0}, {"+20", Step::Drag, 450, 20}, {"clamped", Step::Drag, 400, 29}}, 3},
      {"dragging right lowers the angle", 0, {{"", Step::Down, 500, 0}, {"-10", Step::Drag, 525, -10}}, 2},
      {"a new press continues from the tilt left", -25, {{"", Step::Down, 300, -25}, {"-33 clamped", Step::Drag, 320, -29}}, 2},
      {"350 is read as -10", 350, {{"", Step::Down, 500, -10}, {"-10 + 4", Step::Drag, 490, -6}}, 2},
      {"released: moves turn nothing", 0, {{"", Step::Down, 500, 0}, {"+8", Step::Drag, 480, 8}, {"", Step::Up, 480, 8}, {"still", Step::Drag, 300, 8}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    World* w = MakeStage();
    w->gameObject().SetLocalEulerAngles({-25.11f, 0, c.startTilt});
    for (int i = 0; i < c.count; ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE(s.label);
      if (s.op == Step::Down) Press(s.x);
      else if (s.op == Step::Up) Release(s.x);
      else Move(s.x);
      EXPECT_NEAR(Tilt(w), s.tilt, 1e-3);
      // Angles read back from 0 up to 360, so the -25.11 set above returns as 334.89. Steering
      // must change z alone.
      EXPECT_NEAR(w->gameObject().localEulerAngles().x, 360 - 25.11f, 1e-3) << "x angle kept";
    }
    // Ends the drag, since a pointer still held would carry over into the next case's stage.
    Release(0);
  }
}

TEST_F(TouchLayerTest, FirstTouchClosesTheStartScreenOnlyWithAStage) {
  StartScreen* start = MakeStartScreen(true);
  Press(500);
  EXPECT_TRUE(start->gameObject().activeSelf()) << "no stage yet";
  EXPECT_FLOAT_EQ(layer->startedRotation, 0);
  Move(400);  // turns nothing, and does not crash
  Release(400);

  World* w = MakeStage();
  Press(500);
  EXPECT_FALSE(start->gameObject().activeSelf());
  Move(450);
  EXPECT_NEAR(Tilt(w), 20, 1e-3) << "steering begins in the same press";
  Release(450);

}

TEST_F(TouchLayerTest, TouchRemovesTheExtraBallSign) {
  MakeStage();
  plk::GameObject* sign = scene().CreateObject("extraBallSign");
  core->extraBallSign = sign->AddComponent<ExtraBallSign>();
  Press(500);
  EXPECT_FALSE(core->extraBallSign);
  // The reference in `core` is already empty straight after the press, but the object is looked up
  // in the scene only after a frame has run.
  Frames(1);
  EXPECT_EQ(scene().Find("extraBallSign"), nullptr);
}

TEST_F(TouchLayerTest, HeldDragPausesDuringATransitionAndReanchorsOnTheNextStage) {
  World* w = MakeStage();
  Press(500);
  Move(475);
  EXPECT_NEAR(Tilt(w), 10, 1e-3);
  gv::levelTransition = true;
  // With steering on, 200 px from the press would have pushed the tilt to the limit of 29, so an
  // unchanged 10 shows the pause.
  Move(300);
  EXPECT_NEAR(Tilt(w), 10, 1e-3) << "stage leaving: no steering";
  World* next = MakeStage();
  // The finger is still down at 300, so that point becomes the new anchor and 290 gives 10 * 0.4 =
  // 4 degrees. With the old anchor of 500 the new stage would jump to its limit.
  layer->startDown = layer->PointerX();  // what the next stage's LevelReady does
  layer->startedRotation = 0;
  gv::levelTransition = false;
  Move(290);
  EXPECT_NEAR(Tilt(next), 4, 1e-3);
  EXPECT_NEAR(Tilt(w), 10, 1e-3);
}

TEST_F(TouchLayerTest, SameShareOfTheScreenGivesTheSameTiltAtEveryWindowSize) {
  for (int width : {1080, 540, 1440}) {
    SCOPED_TRACE(width);
    plk::Input::SetScreenSize(width, width * 16 / 9);
    World* w = MakeStage();
    // Scales the pointer positions with the width. At 540 the drag is from 250 to 225, only 25 px,
    // yet it must tilt the stage by the same 20 degrees as 50 px at 1080.
    float px = static_cast<float>(width) / 1080.0f;
    Press(500 * px);
    Move(450 * px);
    EXPECT_NEAR(Tilt(w), 20, 1e-2);
    Release(450 * px);
  }
}

TEST_F(TouchLayerTest, HidingTheLayerEndsTheDrag) {
  World* w = MakeStage();
  Press(500);
  layer->Toggle(false);
  layer->Toggle(true);
  // The pointer was never lifted, so a drag that survived the hiding would tilt the stage to 29
  // here.
  Move(400);
  EXPECT_NEAR(Tilt(w), 0, 1e-3);
}

}  // namespace
