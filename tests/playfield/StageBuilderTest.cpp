/*
 * Builds stages, from their resource paths or from StageDefs put together by hand, and checks the
 * objects that come out: components, links between pieces, colours and goals. StageBuilderTest
 * registers the stage resources and inspects what was built; BuiltStageTest adds a physics system
 * and puts balls on the stage. The attachers that turn a definition's parts into components are
 * kept by name in StageBuilder, not in a stage, so a test that changes them fills them in again.
 */
#include <cmath>

#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/BoardPalette.h"
#include "playfield/Doubler.h"
#include "playfield/GoalTrigger.h"
#include "playfield/PlayfieldResources.h"
#include "playfield/StageBuilder.h"
#include "playfield/StageLoader.h"
#include "playfield/Teleporter.h"
#include "tests/playfield/FieldFixture.h"

namespace {

class StageBuilderTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    PlayfieldResources::Register();
  }
  // Starts from the kind's defaults, so a test sets just the fields it is about. FindChild and
  // teleporter links look a piece up by this name.
  static PieceDef Piece(PieceKind kind, const std::string& name) {
    PieceDef p = DefaultPiece(kind);
    p.name = name;
    p.source = "test: " + name;
    return p;
  }
  // Counts goals on the object and below it. The true takes in inactive objects; without it the
  // dish, which is built switched off, would count none.
  static int Goals(plk::GameObject& o) {
    std::vector<GoalTrigger*> goals;
    o.GetComponentsInChildren<GoalTrigger>(goals, true);
    return static_cast<int>(goals.size());
  }
};

TEST_F(StageBuilderTest, TheFirstStageBuildsWithItsWorldFunnelDishGateAndGoals) {
  plk::GameObject* stage = plk::Resources::Instantiate("World0a");
  ASSERT_NE(stage, nullptr);
  EXPECT_FALSE(stage->activeSelf()) << "built inactive; MakeWorld activates it";
  World* w = stage->GetComponent<World>();
  ASSERT_NE(w, nullptr);
  EXPECT_NEAR(w->gradientTop.r, 0x8F / 255.0f, 1e-4) << "from the file's world fields";
  EXPECT_NEAR(w->ballStartZ2, 0.78f, 1e-6);
  ASSERT_NE(w->LevelFunnel, nullptr);
  ASSERT_NE(w->CompleteDish, nullptr);
  EXPECT_TRUE(w->LevelFunnel->activeSelf());
  EXPECT_FALSE(w->CompleteDish->activeSelf());
  EXPECT_NE(w->confetti, nullptr);
  EXPECT_EQ(Goals(*w->LevelFunnel), 1);
  EXPECT_EQ(Goals(*w->CompleteDish), 1);

  plk::GameObject* gate = stage->FindChild("top0");
  ASSERT_NE(gate, nullptr);
  Doubler* d = gate->GetComponent<Doubler>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->doubleAmt, 3);
  EXPECT_NE(d->doublerImage, nullptr);
  EXPECT_NE(d->doubleShower, nullptr);
  ASSERT_NE(d->doubleTxt, nullptr);
  EXPECT_EQ(d->doubleTxt->text, "3x");
  ASSERT_NE(gate->GetComponent<plk::BoxCollider>(), nullptr);
  EXPECT_TRUE(gate->GetComponent<plk::BoxCollider>()->isTrigger());

  std::vector<plk::Collider*> solids;
  stage->GetComponentsInChildren<plk::Collider>(solids, true);
  int walls = 0;
  // Adds 1 for each collider that is not a trigger, so the gate is left out. Board and walls make
  // 4, with 6 pegs and 2 for funnel and dish that is 12, and a stage may have more.
  for (plk::Collider* c : solids) walls += !c->isTrigger();
  EXPECT_GE(walls, 4 + 6 + 2) << "board, three walls, six pegs, funnel and dish collide";

  stage->SetActive(true);
  gv::levelLocation = 2;
  w->CheckFunnel();
  EXPECT_FALSE(w->LevelFunnel->activeSelf());
  EXPECT_TRUE(w->CompleteDish->activeSelf());
}

TEST_F(StageBuilderTest, ComponentsComeFromTheAttachersRegisteredByName) {
  StageDef def;
  def.path = "Test";
  PieceDef spinner = Piece(PieceKind::Bar, "spinner");
  spinner.mover = StaticMoverDef{"2c"};
  PieceDef in = Piece(PieceKind::Pad, "in");
  in.teleporter = TeleporterDef{"out"};
  PieceDef out = Piece(PieceKind::Pad, "out");
  out.teleporter = TeleporterDef{};
  PieceDef sign = Piece(PieceKind::Sign, "sign");
  sign.meshAdder = MeshAdderDef{};
  def.pieces = {spinner, in, out, sign};

  int moved = 0;
  std::string motion;
  // This attacher holds references to the test's local variables, so it must be out of the
  // registry before the test returns; ResetAttachers below sees to that.
  StageBuilder::RegisterAttacher("StaticMover",
                                 [&](plk::GameObject& o, const PieceDef& d, StageBuildContext& ctx) {
                                   ++moved;
                                   motion = d.mover->myType;
                                   EXPECT_EQ(ctx.Find("spinner"), &o);
                                 });
  StageBuilder::RegisterAttacherIfMissing("StaticMover",
                                          [&](plk::GameObject&, const PieceDef&, StageBuildContext&) {
                                            ADD_FAILURE() << "a registered attacher is kept";
                                          });
  plk::GameObject* stage = StageBuilder::Build(def);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(motion, "2c");
  Teleporter* entrance = stage->FindChild("in")->GetComponent<Teleporter>();
  ASSERT_NE(entrance, nullptr);
  EXPECT_TRUE(entrance->isIn);
  // The entrance is listed before its exit, so the link names a pad further on and has to be
  // resolved once that pad exists.
  EXPECT_EQ(entrance->outTeleport.Get(), stage->FindChild("out")->GetComponent<Teleporter>());
  EXPECT_FALSE(stage->FindChild("out")->GetComponent<Teleporter>()->isIn);

  StageBuilder::ResetAttachers();
  StageBuilder::Build(def);
  EXPECT_TRUE(plk::Log::Contains("nothing attaches a StaticMover"))
      << "a missing attacher is named, not fatal";
  // Fills the registry again, since the reset above would outlast this test.
  PlayfieldResources::Register();
}

TEST_F(StageBuilderTest, EveryStageFileIsAResourcePath) {
  for (const char* path : {"World0a", "World0b", "World0c", "World9c", "Boss0"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(plk::Resources::Has(path));
    plk::GameObject* o = plk::Resources::Instantiate(path);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<World>(), nullptr);
  }
  EXPECT_TRUE(plk::Resources::Instantiate("Boss0")->GetComponent<World>()->isBoss);
}

// The board, its walls and its pegs come in the design's palette unless the piece chose a colour;
// the old warm whites of the boards count as no choice.
TEST_F(StageBuilderTest, ABoardTakesItsDesignsPaletteUnlessThePieceChoseAColour) {
  auto albedo = [](plk::GameObject* o) { return o->GetComponent<plk::MeshRenderer>()->sharedMaterial()->Albedo(); };
  const plk::Color chosen{0.2f, 0.4f, 0.6f, 1};
  // The last row repeats the first one's path with another board colour, so a different result
  // there can come from the colour alone.
  struct Case {
    const char* path;
    plk::Color boardColour;
    bool takesPalette;
  } cases[] = {
      {"World3b", DefaultPiece(PieceKind::Board).color, true},
      {"World12a", {1, 0xF4 / 255.0f, 0xE6 / 255.0f, 1}, true},
      {"Boss4", DefaultPiece(PieceKind::Board).color, true},
      {"World3b", chosen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    StageDef def;
    def.path = c.path;
    def.world.gradientBottom = {0.25f, 0.66f, 0.11f, 1};  // green: a boss picks a face away from it
    PieceDef board = Piece(PieceKind::Board, "board");
    board.color = c.boardColour;
    def.pieces = {board, Piece(PieceKind::Wall, "wall"), Piece(PieceKind::Peg, "peg")};
    plk::GameObject* stage = StageBuilder::Build(def);
    const BoardPalette& p = BoardPalettes::For(c.path, def.world.gradientBottom);
    EXPECT_EQ(albedo(stage->FindChild("board")), c.takesPalette ? p.face : chosen);
    // The rim is added by the builder, not listed as a piece, and keeps the palette's colour even
    // where the board's own colour was chosen.
    EXPECT_EQ(albedo(stage->FindChild("board")->FindChild("Rim")), p.rim);
    EXPECT_EQ(albedo(stage->FindChild("wall")), p.piece);
    EXPECT_EQ(albedo(stage->FindChild("peg")), p.piece);
  }
  EXPECT_EQ(BoardPalettes::For("World3a", {}).name, BoardPalettes::For("World3c", {}).name)
      << "one palette per design";
  // The sky's green has a hue of about 105 degrees, rounded here to 100, so the face must lie
  // below 40 or above 160. The plain difference needs no wrap at 360: a hue of 350 is 250 away by
  // subtraction and 110 round the circle, past 60 either way.
  EXPECT_GT(std::fabs(BoardPalettes::Hue(BoardPalettes::For("Boss4", {0.25f, 0.66f, 0.11f, 1}).face) - 100), 60)
      << "a boss's face keeps clear of its green sky";
  // A design needs "World", a number and a letter from a to c; a boss, a missing part or a letter
  // d gives -1. Both digits of a number such as 17 are read.
  for (const char* notADesign : {"Boss3", "World", "World3", "World3d", "Test"})
    EXPECT_EQ(BoardPalettes::DesignOf(notADesign), -1) << notADesign;
  EXPECT_EQ(BoardPalettes::DesignOf("World17c"), 17);
}

TEST_F(StageBuilderTest, WhatMovesWearsHazardStripesInThePalettesContrast) {
  StageDef def;
  def.path = "World15c";
  PieceDef arm = Piece(PieceKind::Group, "armPivot");
  // The mover sits on the pivot group while the stripes are looked for on the bar inside it: a
  // moving parent marks the pieces it carries.
  arm.mover = StaticMoverDef{"15b"};
  arm.children = {Piece(PieceKind::Bar, "arm")};
  PieceDef still = Piece(PieceKind::Bar, "still");
  still.mover = StaticMoverDef{"no such motion"};
  // The plain bar has the arm's kind and colour, so if both shared one material, striping the arm
  // would stripe this bar too.
  def.pieces = {arm, still, Piece(PieceKind::Bar, "plain")};
  plk::GameObject* stage = StageBuilder::Build(def);
  auto look = [&](const char* name) {
    plk::GameObject* o = stage->FindChild(name) ? stage->FindChild(name) : stage->FindChild("armPivot")->FindChild(name);
    return o->GetComponent<plk::MeshRenderer>()->sharedMaterial();
  };
  const plk::Color contrast = BoardPalettes::For("World15c", {}).contrast;
  EXPECT_EQ(look("arm")->pattern, plk::gfx::SkinPattern::Hazard);
  EXPECT_EQ(look("arm")->GetColor("_SecondColor"), contrast);
  EXPECT_EQ(look("still")->pattern, plk::gfx::SkinPattern::None) << "a piece that never moves stays plain";
  EXPECT_EQ(look("plain")->pattern, plk::gfx::SkinPattern::None) << "a bar of the same colour keeps its own look";
}

TEST_F(StageBuilderTest, EachTeleporterPairGlowsInItsOwnColour) {
  StageDef def;
  def.path = "Test";
  for (const char* pair : {"a", "b"}) {
    PieceDef in = Piece(PieceKind::Pad, std::string("in.") + pair), out = Piece(PieceKind::Pad, std::string("out.") + pair);
    in.teleporter = TeleporterDef{out.name};
    out.teleporter = TeleporterDef{};
    def.pieces.push_back(in);
    def.pieces.push_back(out);
  }
  plk::GameObject* stage = StageBuilder::Build(def);
  auto ring = [&](const char* pad) {
    plk::GameObject* r = stage->FindChild(pad)->FindChild("Ring");
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must return a
    // colour. The check below then keeps a missing ring from being dereferenced.
    EXPECT_NE(r, nullptr) << pad;
    return r ? r->GetComponent<plk::MeshRenderer>()->sharedMaterial()->Albedo() : plk::Color{};
  };
  EXPECT_EQ(ring("in.a"), ring("out.a"));
  EXPECT_EQ(ring("in.b"), ring("out.b"));
  EXPECT_NE(ring("in.a"), ring("in.b"));
}

// Built stages with physics: where balls arrive and where they count.
class BuiltStageTest : public StageBuilderTest {
 protected:
  void SetUp() override {
    StageBuilderTest::SetUp();
    plk::PhysicsSystem::Install(scene());
  }
  World* Play(const char* path) {
    plk::GameObject* stage = plk::Resources::Instantiate(path);
    stage->SetActive(true);
    core->world = stage->GetComponent<World>();
    return core->world.Get();
  }
  // The position is in the stage's space, as the ball becomes the stage's child. The default scale
  // of 0.03 is the ball's diameter, hence the radius of 0.015 in the tests.
  Ball* BallAt(World& w, const plk::Vec3& local, float scale = 0.03f) {
    plk::GameObject* o = plk::Resources::Instantiate("Sphere", &w.gameObject());
    o->SetLocalScale({scale, scale, scale});
    o->SetLocalPosition(local);
    Ball* b = o->GetComponent<Ball>();
    b->savedScale = scale;
    core->balls.emplace_back(b);
    return b;
  }
};

TEST_F(BuiltStageTest, APortalSetsTheBallDownOnItsExitAndItRollsOn) {
  World* w = Play("World7a");
  plk::GameObject* in = w->gameObject().FindChild("in");
  plk::GameObject* out = w->gameObject().FindChild("out");
  // Starts 0.1 up the slope from the entrance, since z falls as a ball rolls down.
  Ball* b = BallAt(*w, in->localPosition() + plk::Vec3{0, 0.015f, 0.1f});
  Frames(1);
  // Called by hand, so the jump happens at a known moment and the position can be read before the
  // ball rolls on.
  b->OnTriggerEnter(*in);
  plk::Vec3 at = b->gameObject().localPosition();
  EXPECT_NEAR(at.y, kStageSurfaceY + 0.015f, 1e-3) << "resting on the board, not half inside it";
  EXPECT_NEAR(at.x, out->localPosition().x, 1e-3);
  EXPECT_NEAR(at.z, out->localPosition().z, 1e-3);
  Simulate(0.3);
  at = b->gameObject().localPosition();
  EXPECT_LT(at.z, out->localPosition().z - 0.05f) << "rolls on down the slope";
  EXPECT_NEAR(at.y, kStageSurfaceY + 0.015f, 0.004f) << "on the board, not through it";
}

// The dish's own goal takes a ball wherever it rests in the dish, out to the lip, and no ball
// beside the dish.
TEST_F(BuiltStageTest, TheDishGoalCoversTheWholeDishAndNothingBesideIt) {
  struct Case {
    const char* label;
    float reach;  // of the dish's radius, from its middle
    float angle;  // degrees about the dish's vertical
    bool scores;
  };
  const Case cases[] = {{"in the middle", 0, 0, true},          {"half way out", 0.5f, 30, true},
                        {"on the outer ring", 0.92f, 0, true},  {"on the outer ring, to the side", 0.92f, 90, true},
                        {"on the outer ring, diagonally", 0.95f, 45, true}, {"on the lip", 1.02f, 20, true},
                        {"beside the dish", 1.35f, 0, false},   {"beside the dish, diagonally", 1.3f, 45, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    gv::Reset();
    World* w = Play("World0a");  // dish: radius 0.638, depth 0.08
    w->LevelFunnel->SetActive(false);
    w->CompleteDish->SetActive(true);
    // Repeats the dish settings of World0a; if that stage's dish changes, these numbers must
    // change with it.
    const DishParams dish{0.638f, 0.08f};
    float t = std::min(c.reach, 1.0f), a = c.angle * plk::kDeg2Rad;
    // The tray is a parabola, deepest in the middle: a reach of 0 gives -0.08, 0.5 gives -0.06 and
    // 1 gives 0. Beyond the radius the lip's top at 0.02 is used, also for the spots beside the
    // dish.
    float surface = c.reach <= 1 ? -dish.depth * (1 - t * t) : 0.02f;  // the tray's curve, the lip's top
    plk::Vec3 local{c.reach * dish.radius * std::cos(a), surface + 0.02f, c.reach * dish.radius * std::sin(a)};
    plk::GameObject& stage = w->gameObject();
    // From the dish's space to the world's and then to the stage's, which is what BallAt expects.
    Ball* b = BallAt(*w, stage.InverseTransformPoint(w->CompleteDish->TransformPoint(local)));
    // Two frames leave little time to roll, so the result tells of the spot where the ball was put
    // down.
    Frames(2);
    EXPECT_EQ(b->scored, c.scores);
    plk::Scene::Destroy(&stage);
    // Drops the controller's entry for the destroyed ball before the next frame runs, so each
    // round starts with an empty list.
    core->balls = {};
    Frames(1);
  }
}

}  // namespace
