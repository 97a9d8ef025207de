/*
 * Checks the gates that multiply balls: the colours chosen by value, the reward that doubles a
 * gate, and the queue that lets copies out with glass and spark effects. QueueCopy raises the
 * global gv::totalBallsSpawning at once, and each following frame works off one queued copy and
 * lowers it again. The hand-built gate gives its glass and panel one shared material, which shows
 * whether a gate recolours only itself. The last test loads a real stage with physics and follows
 * the copies from birth onto the board.
 */
#include "common/Util.h"
#include "platform/Random.h"
#include "platform/gfx/Material.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/Doubler.h"
#include "playfield/PieceSurface.h"
#include "playfield/PlayfieldResources.h"
#include "playfield/StageBuilder.h"
#include "playfield/StageDef.h"
#include "tests/playfield/FieldFixture.h"

namespace {

class DoublerTest : public FieldTest {
 protected:
  Doubler* Gate(int value) {
    // Reuses the stage if there is one, so several gates of a test stand in the same world.
    World* stage = core->world ? core->world.Get() : MakeStage();
    plk::GameObject* o = scene().CreateObject("gate", &stage->gameObject());
    o->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, shared);
    Doubler* d = o->AddComponent<Doubler>();
    d->doubleAmt = value;
    plk::GameObject* panel = scene().CreateObject("Panel", o);
    // Panel and label are wired up before the caller runs a frame, because the gate sets its
    // colours and its "2x" text there.
    d->doublerImage = panel->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, shared);
    d->doubleShower = panel;
    d->doubleTxt = scene().CreateObject("Label", o)->AddComponent<plk::TextMesh>();
    return d;
  }
  // Compares red, green and blue to within 0.001 and ignores alpha.
  static bool Same(const plk::Color& a, const plk::Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
  }
  // Kept as a member so that tests can compare pointers: a gate still holding this very material
  // has made no copy.
  std::shared_ptr<plk::gfx::Material> shared =
      std::make_shared<plk::gfx::Material>(plk::Color{0.2f, 0.8f, 0.3f, 1});
};

TEST_F(DoublerTest, ColoursFollowTheValueTable) {
  struct Case {
    int value;
    const char* panel;  // null: the gate keeps its scene colours
    const char* outline;
    const char* colorT;
  };
  const Case cases[] = {{2, nullptr, nullptr, nullptr},    {3, "FF671F", "8E2700", "FFA570"},
                        {4, "FFB800", "8E5100", "FFE083"}, {100, "FFB800", "8E5100", "FFE083"},
                        {5, "52DEE7", "006B8E", "83E1FF"}, {500, "52DEE7", "006B8E", "83E1FF"},
                        {7, nullptr, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Doubler* d = Gate(c.value);
    Frames(1);
    EXPECT_EQ(d->doubleTxt->text, std::to_string(c.value) + "x");
    auto* own = d->gameObject().GetComponent<plk::MeshRenderer>();
    // Values 2 and 7 have no colour row, so both renderers must still be without a material of
    // their own.
    if (!c.panel) {
      EXPECT_EQ(own->sharedMaterial(), shared);
      EXPECT_FALSE(d->doublerImage->hasOwnMaterial());
      continue;
    }
    EXPECT_TRUE(Same(d->doublerImage->material().GetColor("_Color"), Util::GetColor(c.panel, 1)));
    EXPECT_TRUE(Same(d->doubleTxt->outlineColor, Util::GetColor(c.outline, 1)));
    EXPECT_NE(own->sharedMaterial(), shared) << "a copy of its own: the other gates keep theirs";
    EXPECT_TRUE(Same(own->sharedMaterial()->GetColor("_Color1_T"), Util::GetColor(c.colorT, 1)));
    EXPECT_TRUE(own->sharedMaterial()->HasColor("_Color1_L"));
  }
  EXPECT_TRUE(Same(shared->Albedo(), {0.2f, 0.8f, 0.3f, 1})) << "the shared material never changes";
}

TEST_F(DoublerTest, TheRewardDoublesEachGateOnceWithACountUp) {
  Doubler* two = Gate(2);
  Doubler* three = Gate(3);
  Doubler* twentyFive = Gate(25);
  Frames(1);
  gv::triggerDoubleMultipliers = 1;
  Frames(1);
  // The value doubles within one frame while the label takes longer: it is still counting after
  // 1.5 s and has arrived by 3.1 s.
  EXPECT_EQ(two->doubleAmt, 4);
  EXPECT_EQ(three->doubleAmt, 6);
  EXPECT_EQ(twentyFive->doubleAmt, 50);
  Simulate(1.5);
  EXPECT_NE(two->doubleTxt->text, "4x") << "the label is still counting";
  Simulate(1.6);
  EXPECT_EQ(two->doubleTxt->text, "4x");
  EXPECT_EQ(three->doubleTxt->text, "6x");
  auto own = [](Doubler* d) { return d->gameObject().GetComponent<plk::MeshRenderer>()->sharedMaterial(); };
  EXPECT_TRUE(Same(own(two)->GetColor("_Color1_T"), Util::GetColor("FFE083", 1))) << "x4 takes the gold row";
  EXPECT_TRUE(Same(own(three)->GetColor("_Color1_T"), Util::GetColor("FFA570", 1))) << "x6 keeps the x3 row";
  EXPECT_TRUE(Same(own(twentyFive)->GetColor("_Color1_T"), Util::GetColor("83E1FF", 1)));
  // Lowering the flag for a frame and raising it again is a fresh signal, so only the gate's own
  // memory of having doubled keeps it at 4.
  gv::triggerDoubleMultipliers = 0;
  Frames(1);
  gv::triggerDoubleMultipliers = 1;
  Frames(1);
  EXPECT_EQ(two->doubleAmt, 4) << "a gate doubles at most once";
}

TEST_F(DoublerTest, QueuedCopiesDrainOnePerFrameAndAVanishedBallStillCounts) {
  Doubler* d = Gate(2);
  Frames(1);
  plk::GameObject* gone = scene().CreateObject("ball");
  Ball* b = gone->AddComponent<Ball>();
  d->QueueCopy(b);
  d->QueueCopy(b);
  EXPECT_EQ(gv::totalBallsSpawning, 2);
  // The ball goes while both its copies are still queued. The queue must count them down
  // regardless, 2 to 1 to 0, or the total would stay above zero with no ball left to come.
  plk::Scene::Destroy(gone);
  Frames(1);
  EXPECT_EQ(gv::totalBallsSpawning, 1);
  EXPECT_EQ(d->totalRemove, 1);
  Frames(1);
  EXPECT_EQ(gv::totalBallsSpawning, 0);
  EXPECT_TRUE(d->sparksHasPlayed == false) << "no sparks on this gate: nothing to play";
}

// A long stream of copies: the glass throbs (squashed while splitting, back to its size after),
// the per-split sparks stay under their cap, the first copy alone brings the big burst, and the
// glass, glowing in its own colour, flashes brighter while copying and settles back after.
TEST_F(DoublerTest, AStreamOfSplitsThrobsTheGlassAndKeepsItsSparksCapped) {
  Doubler* d = Gate(5);
  auto* glass = d->gameObject().GetComponent<plk::MeshRenderer>();
  glass->meshScale = {0.3f, 0.12f, 0.04f};
  // The offset is half the height of 0.12, so the base of the glass lies at 0; the squash has to
  // move the offset with the scale to keep it there.
  glass->meshOffset = {0, 0.06f, 0};
  d->sparks = scene().CreateObject("Sparks", &d->gameObject())->AddComponent<plk::ParticleEmitter>();
  d->splitSparks = scene().CreateObject("SplitSparks", &d->gameObject())->AddComponent<plk::ParticleEmitter>();
  Frames(1);
  const plk::Color rest = glass->sharedMaterial()->Emission();
  EXPECT_GT(rest.b, 0.3f) << "the blue gate glows blue at rest";
  EXPECT_LT(rest.r, rest.b);
  Ball* b = scene().CreateObject("ball")->AddComponent<Ball>();
  // One copy leaves per frame, so 200 copies keep the stream going through all 200 frames of the
  // loop below.
  for (int i = 0; i < 200; ++i) d->QueueCopy(b);
  float lowest = 1, brightest = 0;
  size_t most = 0;
  for (int f = 0; f < 200; ++f) {
    Frames(1);
    // Height as a share of the resting 0.12: a reading under 0.9 means the glass was squashed
    // below 0.108.
    lowest = std::min(lowest, glass->meshScale.y / 0.12f);
    brightest = std::max(brightest, glass->sharedMaterial()->Emission().b);
    most = std::max(most, d->splitSparks->particleCount());
  }
  EXPECT_GT(brightest, rest.b * 1.5f) << "flashes with the copies";
  EXPECT_LT(lowest, 0.9f) << "squashed while splitting";
  // Shows that sparks did appear; otherwise the cap below would hold trivially.
  EXPECT_GT(most, 0u);
  EXPECT_LE(most, static_cast<size_t>(Doubler::kMaxSplitSparks));
  EXPECT_TRUE(d->sparksHasPlayed);
  Simulate(0.5);
  EXPECT_NEAR(glass->meshScale.y, 0.12f, 1e-5) << "springs back once the stream ends";
  EXPECT_NEAR(glass->meshScale.x, 0.3f, 1e-5);
  EXPECT_NEAR(glass->meshOffset.y, 0.06f, 1e-5) << "its base stays on the board";
  EXPECT_NEAR(glass->sharedMaterial()->Emission().b, rest.b, 1e-4) << "the flash fades";
}

// A stream of copies from a real gate on a real stage, with physics: each copy is born inside the
// gate's width resting on the board, the stream spreads over the width and fans out sideways, and
// the copies roll on over the board instead of sinking into it.
TEST_F(FieldTest, CopiesSpreadAcrossTheGateAndAreBornOnTheBoard) {
  plk::PhysicsSystem::Install(scene());
  // Drops earlier registrations before the real stage is registered. The same two resets at the
  // end keep this stage's set-up out of later tests.
  plk::Resources::Reset();
  StageBuilder::ResetAttachers();
  PlayfieldResources::Register();
  // A fixed seed makes the spread of the copies the same on every run.
  plk::Random::InitState(5);
  plk::GameObject* stage = plk::Resources::Instantiate("World1a");
  ASSERT_NE(stage, nullptr);
  stage->SetActive(true);
  core->world = stage->GetComponent<World>();
  plk::GameObject* gateObject = stage->FindChild("top0");  // x3, 0.28 wide at x 0.23, z 0.55
  Doubler* gate = gateObject->GetComponent<Doubler>();
  plk::GameObject* parent = plk::Resources::Instantiate("Sphere", stage);
  Ball* ball = parent->GetComponent<Ball>();
  ball->savedScale = 0.03f;
  parent->SetLocalScale({0.03f, 0.03f, 0.03f});
  // At scale 0.03 the radius is 0.015, so the ball starts resting on the board.
  parent->SetLocalPosition({0.3f, kStageSurfaceY + 0.015f, 0.5f});
  // Records the gate as already passed, which a real contact would have done.
  ball->hitTriggers.emplace_back(gate);
  Frames(1);

  const int kCopies = 24;
  // Half of the 0.28 width is 0.14. Less the radius, a copy's centre may lie at most 0.125 from
  // the middle of the gate.
  const float r = 0.015f, half = 0.14f, gateX = gateObject->localPosition().x;
  const plk::Vec3 across = PieceSurface::Across(*gateObject);
  float lo = 1e9f, hi = -1e9f;
  int fanningOut = 0, offCentre = 0;
  for (int i = 0; i < kCopies; ++i) gate->QueueCopy(ball);
  Ball* previous = nullptr;
  for (int i = 0; i < kCopies; ++i) {
    // A player rocking the board hard while the gate pours: the stage turns every frame.
    stage->SetLocalEulerAngles({-25.11f, 0, i % 2 ? 20.0f : -20.0f});
    Frames(1);
    // The tolerance is 0.006 here against 0.001 for a newborn copy, because this one has been
    // rolling for a frame.
    if (previous) {
      EXPECT_NEAR(previous->gameObject().localPosition().y, kStageSurfaceY + r, 0.006f)
          << "a frame old, still on the board: the turn does not carry it twice";
    }
    // With one copy born per frame, the last entry is the one from this frame.
    Ball* copy = previous = core->balls.back().Get();
    ASSERT_NE(copy, nullptr);
    // Positions are local to the stage, so the rocking does not enter the numbers.
    plk::Vec3 at = copy->gameObject().localPosition();
    SCOPED_TRACE(i);
    EXPECT_NEAR(at.y, kStageSurfaceY + r, 1e-3) << "resting on the board, not half inside it";
    EXPECT_LE(std::abs(at.x - gateX), half - r + 1e-4) << "inside the gate's width";
    EXPECT_NEAR(at.z, gateObject->localPosition().z, 1e-3);
    // Without this mark the copy, born inside the gate, could be multiplied by it again.
    EXPECT_TRUE(copy->HasPassed(gate));
    lo = std::min(lo, at.x), hi = std::max(hi, at.x);
    float offset = at.x - gateX, drift = Dot(copy->rigid->velocity(), across);
    // Copies within 0.05 of the middle are left out, as their side says little. For the others,
    // offset and sideways speed must have the same sign.
    if (std::abs(offset) > 0.05f) ++offCentre, fanningOut += (offset > 0) == (drift > 0);
  }
  EXPECT_EQ(core->balls.size(), static_cast<size_t>(kCopies));
  // Centres can span at most 0.25, from -0.125 to 0.125, so this asks for more than half of that.
  EXPECT_GT(hi - lo, half) << "the stream spreads over the gate, not one column";
  EXPECT_EQ(fanningOut, offCentre) << "copies off the middle drift away from it";

  Simulate(0.5);
  for (size_t i = 0; i < core->balls.size(); ++i) {
    const Ball* copy = core->balls[i].Get();
    plk::Vec3 at = copy->gameObject().localPosition();
    if (std::abs(at.x) > 0.55f || at.z < -0.85f) continue;  // rolled off the board's near edge
    EXPECT_GT(at.y, kStageSurfaceY + r - 0.004f) << "copy " << i << " sank into the board";
  }
  plk::Resources::Reset();
  StageBuilder::ResetAttachers();
}

}  // namespace
