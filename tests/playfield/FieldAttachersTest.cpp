/*
 * Checks that the fields of a stage definition reach the components that the registered attachers
 * put on each piece. A test fills piece definitions in code, has the stage builder turn them into
 * a stage, activates it and looks the pieces up by name. The attachers live in a registry shared
 * between tests, so the fixture empties it before registering and again afterwards. One test also
 * runs real physics against a built piece.
 */
#include "playfield/FieldAttachers.h"

#include <algorithm>

#include "platform/physics/MeshCollider.h"
#include "platform/render/TextMesh.h"
#include "playfield/FlipScaleMesh.h"
#include "playfield/ForceArrow.h"
#include "playfield/ForceMover.h"
#include "playfield/GoalTrigger.h"
#include "playfield/Key.h"
#include "playfield/LockZone.h"
#include "playfield/MeshAdder.h"
#include "playfield/StageBuilder.h"
#include "playfield/StaticMover.h"
#include "playfield/Teleporter.h"
#include "tests/playfield/FieldFixture.h"

namespace {
using plk::GameObject;

PieceDef Piece(PieceKind kind, const std::string& name) {
  PieceDef d = DefaultPiece(kind);
  d.name = name;
  d.source = "test: " + name;
  return d;
}

class FieldAttachersTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    StageBuilder::ResetAttachers();
    // Registered on an emptied list, so attachers left by an earlier test cannot act on the pieces
    // a second time.
    RegisterFieldAttachers();
  }
  void TearDown() override {
    StageBuilder::ResetAttachers();
    FieldTest::TearDown();
  }
  // Builds and activates the stage; returns its root.
  GameObject* Build(std::vector<PieceDef> pieces) {
    StageDef def;
    def.path = "WorldTest";
    def.pieces = std::move(pieces);
    GameObject* root = StageBuilder::Build(def);
    // Activation is a step of its own after the build, and a key piece decides at this point
    // whether to show. Set the save record before calling Build.
    root->SetActive(true);
    return root;
  }
};

TEST_F(FieldAttachersTest, StageFileFieldsReachTheirComponents) {
  PieceDef wind = Piece(PieceKind::Zone, "wind");
  wind.size = {0.3f, 0.05f, 0.4f};
  // With the direction "both", forceAmount becomes the x part and forceAmount2 the z part, so the
  // force expected below is 5 in x and -3 in z.
  wind.force = ForceMoverDef{.forceAmount = 5, .forceAmount2 = -3, .forceDirection = "both", .arrows = 4};
  PieceDef in = Piece(PieceKind::Pad, "in");
  // The exit is given by piece name, and that piece comes later in the list, so the link has to
  // work for a target listed after its entrance. A pad with no target, like "out", counts as an
  // exit.
  in.teleporter = TeleporterDef{.outTeleport = "out"};
  PieceDef out = Piece(PieceKind::Pad, "out");
  out.teleporter = TeleporterDef{};
  PieceDef lock = Piece(PieceKind::Zone, "lock");
  lock.lockZone = LockZoneDef{.lockAmt = 7};
  PieceDef goal = Piece(PieceKind::Goal, "goal");
  goal.goal = GoalDef{};
  PieceDef bar = Piece(PieceKind::Bar, "bar");
  bar.mover = StaticMoverDef{.myType = "2c"};
  PieceDef sign = Piece(PieceKind::Sign, "sign");
  sign.flipScale = FlipScaleMeshDef{.scaleX = true};
  PieceDef ramp = Piece(PieceKind::Ramp, "ramp");
  ramp.meshAdder = MeshAdderDef{.isConvex = true};

  GameObject* root = Build({wind, in, out, lock, goal, bar, sign, ramp});
  auto* f = root->FindChild("wind")->GetComponent<ForceMover>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetForce().x, 5);
  EXPECT_EQ(f->GetForce().z, -3);
  auto* chase = root->FindChild("wind")->GetComponent<ForceArrow>();
  ASSERT_NE(chase, nullptr);
  EXPECT_EQ(chase->arrows.size(), 4u);

  auto* entrance = root->FindChild("in")->GetComponent<Teleporter>();
  auto* exit = root->FindChild("out")->GetComponent<Teleporter>();
  ASSERT_TRUE(entrance && exit);
  EXPECT_TRUE(entrance->isIn);
  EXPECT_FALSE(exit->isIn);
  EXPECT_EQ(entrance->outTeleport.Get(), exit);

  auto* zone = root->FindChild("lock")->GetComponent<LockZone>();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->lockAmt, 7);
  EXPECT_EQ(zone->lockCurrentLeft, 7);
  ASSERT_NE(zone->lockTxt, nullptr);
  EXPECT_EQ(zone->lockTxt->text, "7");
  EXPECT_NE(zone->lockHolder, nullptr);

  EXPECT_NE(root->FindChild("goal")->GetComponent<GoalTrigger>(), nullptr);
  EXPECT_EQ(root->FindChild("bar")->GetComponent<StaticMover>()->myType, "2c");
  EXPECT_TRUE(root->FindChild("sign")->GetComponent<FlipScaleMesh>()->scaleX);
  auto* hull = root->FindChild("ramp")->GetComponent<plk::MeshCollider>();
  ASSERT_NE(hull, nullptr);
  EXPECT_TRUE(hull->convex());
  EXPECT_FALSE(hull->mesh()->vertices.empty());
}

TEST_F(FieldAttachersTest, KeyPieceDecidesWhenItsStageActivates) {
  PieceDef key = Piece(PieceKind::Key, "key");
  key.key = KeyDef{};
  pd::saveData->currentLevel = 0;
  GameObject* first = Build({key});
  EXPECT_FALSE(first->FindChild("key")->activeSelf()) << "no key on the first level";
  // Cleared so that nothing the first stage left in this global can sway the second build.
  gv::keyInLevel = 0;
  pd::saveData->currentLevel = 1;
  GameObject* later = Build({key});
  GameObject* shown = later->FindChild("key");
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_NE(shown->GetComponent<Key>()->collectedPoof, nullptr);
}

}  // namespace

#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

TEST_F(FieldAttachersTest, KnockedFreeSpinnerTurnsButStaysInPlaceAndUpright) {
  plk::PhysicsSystem::Install(scene());
  PieceDef bar = Piece(PieceKind::Bar, "spinner");
  bar.position = {0, 0, 0};
  bar.mover = StaticMoverDef{.myType = "boss7"};
  GameObject* stage = Build({bar});
  GameObject* spinner = stage->FindChild("spinner");
  ASSERT_NE(spinner->GetComponent<plk::Rigidbody>(), nullptr);

  GameObject* ball = scene().CreateObject("ball", stage);
  ball->SetLocalPosition({0.12f, 0.025f, 0.15f});
  auto* body = ball->AddComponent<plk::Rigidbody>();
  // Without gravity the ball keeps its height and reaches the bar by its set velocity alone.
  // Continuous detection keeps it from passing through the bar between two physics steps.
  body->SetUseGravity(false);
  body->SetCollisionDetectionMode(plk::CollisionDetectionMode::ContinuousDynamic);
  ball->AddComponent<plk::SphereCollider>()->SetRadius(0.025f);
  Frames(1);
  // Velocity is given in world space, so the stage's rotation turns the local -z direction into
  // the matching world one. The ball's x of 0.12 makes the hit off-centre, which is what turns the
  // bar.
  body->SetVelocity(stage->rotation() * plk::Vec3{0, 0, -0.5f});  // into the bar's right arm
  Frames(30);

  plk::Vec3 e = spinner->localEulerAngles();
  // Angles may be reported as 0 to 360, so the smaller of e and 360 - e measures the turn in
  // either direction: 355 counts as 5.
  EXPECT_GT(std::min(e.y, 360 - e.y), 1.0f) << "the hit turned it";
  EXPECT_NEAR(std::min(e.x, 360 - e.x), 0, 1e-3);
  EXPECT_NEAR(std::min(e.z, 360 - e.z), 0, 1e-3);
  plk::Vec3 p = spinner->localPosition();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
}

}  // namespace
