/*
 * Puts single balls through skin changes, gate contacts, keys, teleporters and a fall below the
 * stage, then reads back model, scale and the global count of queued copies. The fixture registers
 * the playfield resources before it makes a stage, and its helpers place balls and bare gates
 * under that stage. Contacts are delivered by calling OnTriggerEnter directly, so each test fixes
 * the exact order of hits. The count in gv::totalBallsSpawning is shared by all balls, so within a
 * test later expectations build on earlier contacts unless a case resets it.
 */
#include <set>

#include "common/BallTypes.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "platform/gfx/Material.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/Ball.h"
#include "common/BallSkins.h"
#include "playfield/Doubler.h"
#include "playfield/GoalTrigger.h"
#include "playfield/Key.h"
#include "playfield/PlayfieldResources.h"
#include "playfield/PieceSurface.h"
#include "playfield/Teleporter.h"
#include "tests/playfield/FieldFixture.h"

namespace {

class BallTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    PlayfieldResources::Register();
    stage = MakeStage();
  }
  Ball* NewBall() {
    plk::GameObject* o = plk::Resources::Instantiate("Sphere");
    o->SetParent(&stage->gameObject(), false);
    Ball* b = o->GetComponent<Ball>();
    b->SetType(BallTypes::GetBall(0));
    return b;
  }
  // A forceSize of -1 leaves the shrink to the ball's own rule, while a positive value such as
  // 0.08 becomes its scale outright. The gate has no renderer or label, because these tests only
  // look at how the ball reacts.
  plk::GameObject* Gate(int value, float forceSize = -1) {
    plk::GameObject* o = scene().CreateObject("gate", &stage->gameObject());
    Doubler* d = o->AddComponent<Doubler>();
    d->doubleAmt = value;
    d->forceSize = forceSize;
    return o;
  }
  World* stage = nullptr;
};

// The enabled renderers of the ball's one skin model.
std::vector<plk::MeshRenderer*> Shown(const Ball& b) {
  std::vector<plk::MeshRenderer*> out;
  // A ball without a model gives an empty list, so check the size before indexing it.
  if (!b.model) return out;
  for (const auto& c : b.model->components())
    if (auto* r = dynamic_cast<plk::MeshRenderer*>(c.get()); r && r->enabled()) out.push_back(r);
  return out;
}

TEST_F(BallTest, ABallBuildsOnlyTheSkinItShowsAndDressesItAgainOnEveryChange) {
  Ball* b = NewBall();
  ASSERT_NE(b->model, nullptr);
  EXPECT_EQ(b->gameObject().childCount(), 1u) << "one model, not one per skin";
  // Pointers catch two skins that share one material object; the text keys catch separate
  // materials that look the same.
  std::set<const plk::gfx::Material*> materials;
  std::set<std::string> looks;
  // Every skin in turn on the same ball, spikes and spots coming and going.
  for (int id = 0; id < BallSkins::kCount; ++id) {
    b->SetType(BallTypes::GetBall(id));
    EXPECT_EQ(b->ShownSkin(), id);
    std::vector<plk::MeshRenderer*> shown = Shown(*b);
    ASSERT_EQ(shown.size(), BallSkins::HasDeco(id) ? 2u : 1u) << "skin " << id;
    materials.insert(shown[0]->sharedMaterial().get());
    const auto& m = *shown[0]->sharedMaterial();
    char key[96];
    // Values are rounded to two decimals, so tiny differences do not count. The renderer count
    // lets two equally coloured skins still differ by their spikes or spots.
    std::snprintf(key, sizeof key, "%.2f %.2f %.2f %.2f %.2f %zu", m.Albedo().r, m.Albedo().g, m.Albedo().b,
                  m.Glossiness(), m.Emission().r, shown.size());
    looks.insert(key);
  }
  // The 36 is written out, so adding a skin to BallSkins::kCount means raising both numbers here.
  EXPECT_EQ(materials.size(), 36u);
  EXPECT_EQ(looks.size(), 36u) << "no two skins look alike";
  EXPECT_EQ(b->gameObject().childCount(), 1u);

  b->SetType(BallTypes::GetBall(9));
  EXPECT_EQ(Shown(*b).size(), 2u) << "the spike skin wears spikes";
  Ball* same = NewBall();
  same->SetType(BallTypes::GetBall(9));
  EXPECT_EQ(Shown(*same)[0]->sharedMaterial(), Shown(*b)[0]->sharedMaterial()) << "balls of a skin share it";

  b->ToggleBlack(true);
  for (plk::MeshRenderer* r : Shown(*b)) EXPECT_EQ(r->sharedMaterial(), BallSkins::Blackness());
  // The type changes while the ball is black, so the black look must be reapplied to the new skin.
  // Turning it off must then reveal skin 4, not the skin 9 worn when it went on.
  b->SetType(BallTypes::GetBall(4));
  EXPECT_EQ(Shown(*b)[0]->sharedMaterial(), BallSkins::Blackness()) << "a skin changed while black stays black";
  b->ToggleBlack(false);
  same->SetType(BallTypes::GetBall(4));
  EXPECT_EQ(Shown(*b)[0]->sharedMaterial(), Shown(*same)[0]->sharedMaterial());

  b->SetType(nullptr);
  EXPECT_EQ(b->ShownSkin(), -1);
  EXPECT_FALSE(b->model->activeSelf()) << "no skin: nothing drawn";
}

TEST_F(BallTest, GatesShrinkTheBallAndQueueItsCopies) {
  struct Case {
    const char* label;
    std::vector<std::pair<int, float>> gates;  // value, forceSize
    float scale;
    int queued;
  };
  const Case cases[] = {
      {"a x2 gate queues one copy", {{2, -1}}, 0.03f, 1},
      {"a x1 gate only shrinks", {{1, -1}}, 0.03f, 0},
      {"four gates: the scale stops at 0.03", {{2, -1}, {2, -1}, {2, -1}, {2, -1}}, 0.03f, 4},
      {"a forced size wins", {{2, -1}, {3, 0.08f}}, 0.08f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The balls of earlier cases have already added to this global, so each case starts it from
    // zero.
    gv::totalBallsSpawning = 0;
    Ball* b = NewBall();
    // A gate of value v queues v - 1 copies: x2 then x3 gives 1 + 2 = 3, and a x1 gate gives none
    // but is still recorded in hitTriggers.
    for (auto [value, force] : c.gates) b->OnTriggerEnter(*Gate(value, force));
    EXPECT_NEAR(b->savedScale, c.scale, 1e-6);
    EXPECT_NEAR(b->gameObject().localScale().x, c.scale, 1e-6);
    EXPECT_EQ(gv::totalBallsSpawning, c.queued);
    EXPECT_EQ(b->hitTriggers.size(), c.gates.size());
  }
}

TEST_F(BallTest, OneReactionPerContactInTheFixedOrder) {
  Ball* b = NewBall();
  plk::GameObject* keyAndGate = Gate(2);
  keyAndGate->AddComponent<Key>();
  b->OnTriggerEnter(*keyAndGate);
  EXPECT_EQ(pd::saveData->keys, 1);
  EXPECT_EQ(gv::totalBallsSpawning, 0) << "a key on a gate: only the key reacts";

  plk::GameObject* exitAndGate = Gate(2);
  exitAndGate->AddComponent<Teleporter>()->isIn = false;
  b->OnTriggerEnter(*exitAndGate);
  EXPECT_EQ(gv::totalBallsSpawning, 1) << "a teleporter exit is as if no teleporter were there";

  plk::GameObject* entrance = scene().CreateObject("in", &stage->gameObject());
  plk::GameObject* exit = scene().CreateObject("out", &stage->gameObject());
  exit->SetPosition({0.3f, -1, -4});
  auto* t = entrance->AddComponent<Teleporter>();
  t->isIn = true;
  t->outTeleport = exit->AddComponent<Teleporter>();
  b->OnTriggerEnter(*entrance);
  // The expected centre lies one ball radius from the exit along the exit's own up axis, so the
  // check also holds for a tilted exit.
  plk::Vec3 resting = exit->position() + exit->rotation() * plk::Vec3{0, PieceSurface::BallRadius(b->gameObject()), 0};
  EXPECT_NEAR((b->gameObject().position() - resting).Length(), 0, 1e-4) << "set down on the exit, not into it";

  gv::levelDone = true;
  float before = b->savedScale;
  b->OnTriggerEnter(*Gate(3));
  EXPECT_EQ(b->savedScale, before) << "after the stage is over nothing reacts";
  // Still the one copy from the exit gate; a x3 gate that reacted would have raised it to 3.
  EXPECT_EQ(gv::totalBallsSpawning, 1);
}

TEST_F(BallTest, LossBelowTheStageIsReportedOnceAndNeverForScoredOrShownBalls) {
  Ball* falling = NewBall();
  Ball* scored = NewBall();
  scored->scored = true;
  Ball* shown = NewBall();
  shown->SetupViewer();
  for (Ball* b : {falling, scored, shown}) b->gameObject().SetLocalPosition({0, -21, 0});
  float yaw = shown->gameObject().localEulerAngles().y;
  Frames(1);
  EXPECT_TRUE(falling->lost);
  EXPECT_FALSE(falling->gameObject().activeSelf());
  EXPECT_FALSE(scored->lost);
  EXPECT_FALSE(shown->lost);
  // Together with the frame above this makes ten frames, hence the ten degrees of yaw expected
  // below.
  Frames(9);
  EXPECT_NEAR(shown->gameObject().localEulerAngles().x, 290, 0.01f);
  EXPECT_NEAR(shown->gameObject().localEulerAngles().y, yaw + 10, 0.05f) << "one degree a frame";
}

}  // namespace
