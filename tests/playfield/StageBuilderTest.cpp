#include "platform/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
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
  static PieceDef Piece(PieceKind kind, const std::string& name) {
    PieceDef p = DefaultPiece(kind);
    p.name = name;
    p.source = "test: " + name;
    return p;
  }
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
  EXPECT_NEAR(w->ballStartZ2, 0.725f, 1e-6);
  ASSERT_NE(w->LevelFunnel, nullptr);
  ASSERT_NE(w->CompleteDish, nullptr);
  EXPECT_TRUE(w->LevelFunnel->activeSelf());
  EXPECT_FALSE(w->CompleteDish->activeSelf());
  EXPECT_NE(w->confetti, nullptr);
  EXPECT_EQ(Goals(*w->LevelFunnel), 1);
  EXPECT_EQ(Goals(*w->CompleteDish), 1);

  plk::GameObject* gate = stage->FindChild("gate");
  ASSERT_NE(gate, nullptr);
  Doubler* d = gate->GetComponent<Doubler>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->doubleAmt, 2);
  EXPECT_NE(d->doublerImage, nullptr);
  EXPECT_NE(d->doubleShower, nullptr);
  ASSERT_NE(d->doubleTxt, nullptr);
  EXPECT_EQ(d->doubleTxt->text, "2x");
  ASSERT_NE(gate->GetComponent<plk::BoxCollider>(), nullptr);
  EXPECT_TRUE(gate->GetComponent<plk::BoxCollider>()->isTrigger());

  std::vector<plk::Collider*> solids;
  stage->GetComponentsInChildren<plk::Collider>(solids, true);
  int walls = 0;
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
  EXPECT_EQ(entrance->outTeleport.Get(), stage->FindChild("out")->GetComponent<Teleporter>());
  EXPECT_FALSE(stage->FindChild("out")->GetComponent<Teleporter>()->isIn);

  StageBuilder::ResetAttachers();
  StageBuilder::Build(def);
  EXPECT_TRUE(plk::Log::Contains("nothing attaches a StaticMover"))
      << "a missing attacher is named, not fatal";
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

}  // namespace
