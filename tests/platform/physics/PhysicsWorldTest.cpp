/*
 * Plays small physical scenes on each of the two backends, ODE and Bullet, and holds both to the
 * same limits. A test builds its static, kinematic and ball bodies in a fresh world, sets
 * velocities, forces or kinematic targets, advances in steps of 1/60 s, and then reads poses,
 * velocities, sleep state or event lists. Inputs go in before a step and events are read right
 * after it, so tests that count events or track an extreme run their own step loop. Table tests
 * replace the world for each case, which makes every id of the previous case meaningless.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/physics/BoardScene.h"

using namespace plk;
using namespace plk::testscene;

namespace {

// Seconds per step. Many expected values follow from it: 2 m/s is 0.033 m a step, 6 m/s is 0.1 m.
constexpr float kFrame = 1.0f / 60.0f;

class PhysicsWorldTest : public ::testing::TestWithParam<PhysicsBackend> {
 protected:
  void SetUp() override { world = CreatePhysicsWorld(GetParam()); }
  // Adding 0.5 before the cast rounds to the nearest number of steps: 0.2 s gives 12 even if the
  // float quotient comes out just below 12, where plain truncation would give 11.
  void Simulate(float seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i) world->Step(kFrame);
  }
  // Takes the centre and half extents, so a floor at y = -0.05 with half height 0.05 has its top
  // at y = 0, and a ball of radius 0.025 rests on it at y = 0.025.
  BodyId StaticBox(Vec3 at, Vec3 half, bool trigger = false) {
    BodyDef def;
    def.type = BodyType::Static;
    def.pose.position = at;
    BodyId body = world->CreateBody(def);
    ColliderDef c;
    c.shape = ShapeType::Box;
    c.halfExtents = half;
    c.isTrigger = trigger;
    world->CreateCollider(body, c);
    return body;
  }
  // Owns the bodies of the running case. Assigning a new world destroys the old one, so ids must
  // be created again afterwards.
  std::unique_ptr<PhysicsWorld> world;
};

TEST_P(PhysicsWorldTest, IdsOfDestroyedObjectsReadInvalid) {
  BodyId a = SpawnBall(*world, {0, 0, 0});
  ColliderId none{};
  EXPECT_FALSE(world->IsValid(none));
  world->DestroyBody(a);
  EXPECT_FALSE(world->IsValid(a));
  BodyId b = SpawnBall(*world, {0, 0, 0});  // reuses the slot with a new generation
  // Both ids name the same slot, so the next two checks can only differ through the generation.
  EXPECT_EQ(a.index, b.index);
  EXPECT_FALSE(world->IsValid(a));
  EXPECT_TRUE(world->IsValid(b));
}

TEST_P(PhysicsWorldTest, BallOnTiltedBoardRollsDownhillAndOffItsLowEnd) {
  BoardSpec spec;
  // Without the wall at its low end the board lets the ball roll off, which ends the loop below.
  spec.bottomWall = false;
  BodyId board = MakeBoard(*world, spec);
  Pose pose = world->GetPose(board);
  // Balls lie on the board's negative z side. A centre at -0.026 leaves the ball 1 mm clear of the
  // surface, and a larger z means deeper in the board.
  BodyId ball = SpawnBall(*world, OnBoard(pose, {0, 0.6f, -0.026f}));
  float lowestY = 1e9f, deepest = -1e9f;
  bool leftLowEnd = false;
  // Gives up after 240 steps, or 4 s, so a ball that gets stuck fails the test instead of hanging
  // it.
  for (int frame = 0; frame < 240 && !leftLowEnd; ++frame) {
    world->Step(kFrame);
    Vec3 local = BoardLocal(pose, world->GetPose(ball).position);
    // Depth and sideways drift are judged only above the board's low edge; past it the ball falls
    // freely and its local z says nothing about contact.
    if (local.y > -kHalfHeight) {
      deepest = std::max(deepest, local.z);  // never sinks into the board while on it
      EXPECT_NEAR(local.x, 0, 0.01f) << "rolls straight down";
    }
    lowestY = std::min(lowestY, local.y);
    leftLowEnd = local.y < -kHalfHeight - 0.2f;
  }
  EXPECT_TRUE(leftLowEnd) << "lowest board y reached " << lowestY;
  EXPECT_LT(deepest, -0.023f) << "sinks less than 2 mm into the board";
  EXPECT_LT(world->GetLinearVelocity(ball).y, -1.0f);
}

// Running totals for one ball over many steps. The two flags catch a stay or leave that arrives
// before any enter has been counted.
struct Tally {
  int enter = 0, stay = 0, leave = 0;
  bool stayBeforeEnter = false, leaveBeforeEnter = false;
};

// Adds one step's events to the tally, so it must be called once after each step. Enters are
// counted first, which means a stay or leave in the same step as the first enter is not flagged as
// early. Each comparison adds 0 or 1, and events of other visitors add nothing.
void Count(const TriggerEvents& e, BodyId ball, Tally& t) {
  for (const TriggerEvent& x : e.enter) t.enter += x.visitorBody == ball;
  for (const TriggerEvent& x : e.stay) {
    t.stay += x.visitorBody == ball;
    t.stayBeforeEnter |= x.visitorBody == ball && t.enter == 0;
  }
  for (const TriggerEvent& x : e.leave) {
    t.leave += x.visitorBody == ball;
    t.leaveBeforeEnter |= x.visitorBody == ball && t.enter == 0;
  }
}

TEST_P(PhysicsWorldTest, TriggerReportsEnterOnceStayWhileInsideLeaveOnce) {
  // Table: how the ball meets a 0.2-thick trigger slab.
  struct Case {
    const char* label;
    float startY, speed;
    bool gravity;
    int enter, leave;
    bool stays;
  };
  // At 24 m/s the ball covers 0.4 m a step, from y = 0.4 to 0 to -0.4, twice the slab's thickness.
  // It is never inside at the end of two steps running, so one enter and one leave are expected
  // but no stay.
  const Case cases[] = {
      {"falls through slowly", 0.3f, 0.0f, true, 1, 1, true},
      {"crosses within one step at 24 m/s", 0.4f, 24.0f, false, 1, 1, false},
      {"starts inside and stays", 0.0f, 0.0f, false, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new world per case keeps gravity, bodies and open overlaps of the case before out of the
    // counts.
    world = CreatePhysicsWorld(GetParam());
    if (!c.gravity) world->SetGravity({});
    BodyId gate = StaticBox({0, 0, 0}, {0.5f, 0.1f, 0.5f}, true);
    world->SetUserData(gate, 77);
    // The last argument is the ball's user value, which the events must hand back as the
    // visitor's, as 77 is handed back for the gate.
    BodyId ball = SpawnBall(*world, {0, c.startY, 0}, {}, 5);
    world->SetLinearVelocity(ball, {0, -c.speed, 0});
    Tally t;
    for (int i = 0; i < 90; ++i) {
      world->Step(kFrame);
      Count(world->GetTriggerEvents(), ball, t);
      for (const TriggerEvent& e : world->GetTriggerEvents().enter) {
        EXPECT_EQ(e.triggerUser, 77u);
        EXPECT_EQ(e.visitorUser, 5u);
        EXPECT_EQ(e.triggerBody, gate);
      }
    }
    EXPECT_EQ(t.enter, c.enter);
    EXPECT_EQ(t.leave, c.leave);
    // Only whether a stay came is compared, not how many, since that depends on how long the ball
    // is inside.
    EXPECT_EQ(t.stay > 0, c.stays);
    EXPECT_FALSE(t.stayBeforeEnter);
    EXPECT_FALSE(t.leaveBeforeEnter);
  }
}

// One tally runs through all phases, so the enter count climbs 1, 2, 3 with each fresh overlap
// while the leave count must remain 0. Gravity is off, so the ball never leaves the gate by
// itself.
TEST_P(PhysicsWorldTest, DisablingOrDestroyingEndsOverlapsWithoutStaleEvents) {
  world->SetGravity({});
  BodyId gate = StaticBox({0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  BodyId ball = SpawnBall(*world, {0, 0, 0});
  Tally t;
  world->Step(kFrame);
  Count(world->GetTriggerEvents(), ball, t);
  ASSERT_EQ(t.enter, 1);

  world->SetEnabled(ball, false);
  for (int i = 0; i < 5; ++i) {
    world->Step(kFrame);
    Count(world->GetTriggerEvents(), ball, t);
  }
  EXPECT_EQ(t.leave, 0) << "a disabled body's overlap ends silently";
  EXPECT_EQ(t.stay, 0) << "no stay while disabled";

  world->SetEnabled(ball, true);
  world->Step(kFrame);
  Count(world->GetTriggerEvents(), ball, t);
  EXPECT_EQ(t.enter, 2) << "enabled again inside: a fresh enter";

  // The same again from the trigger's side: switching off the gate must end the overlap as
  // silently as switching off the visitor.
  world->SetEnabled(gate, false);
  world->Step(kFrame);
  Count(world->GetTriggerEvents(), ball, t);
  EXPECT_EQ(t.leave, 0);
  world->SetEnabled(gate, true);
  world->Step(kFrame);
  Count(world->GetTriggerEvents(), ball, t);
  EXPECT_EQ(t.enter, 3);

  world->DestroyBody(ball);
  // The new ball is far outside the gate. An overlap remembered by slot alone would now be taken
  // for this ball's and show up as a stay or a leave.
  BodyId other = SpawnBall(*world, {5, 5, 5});  // takes the freed slot
  for (int i = 0; i < 3; ++i) {
    world->Step(kFrame);
    EXPECT_TRUE(world->GetTriggerEvents().leave.empty());
    EXPECT_TRUE(world->GetTriggerEvents().stay.empty());
  }
  EXPECT_TRUE(world->IsValid(other));
}

TEST_P(PhysicsWorldTest, ContinuousForceIsMassScaledAndSpreadOverTheStep) {
  world->SetGravity({});
  for (float mass : {1.0f, 4.0f}) {
    SCOPED_TRACE(mass);
    BallSpec spec;
    spec.mass = mass;
    // The balls share a world, so they start at x = 10 and x = 40, too far apart to meet.
    BodyId ball = SpawnBall(*world, {mass * 10, 0, 0}, spec);
    for (int i = 0; i < 60; ++i) {
      // A force acts for the next step only and is added again for each one. Sixty steps make one
      // second: 2 N gives 2 m/s at mass 1 and 0.5 m/s at mass 4.
      world->AddForce(ball, {2, 0, 0});
      world->Step(kFrame);
    }
    EXPECT_NEAR(world->GetLinearVelocity(ball).x, 2.0f / mass, 0.02f / mass) << "F/m over one second";
  }
}

TEST_P(PhysicsWorldTest, ForceZonePushesTheBallsInsideIt) {
  // A wind zone over the left half of a level floor; the ball is pushed while it overlaps it.
  StaticBox({0, -0.05f, 0}, {2, 0.05f, 2});
  // The zone spans x from -1 to 0, so the ball at -0.8 starts in it and the one at 1.0 stays
  // outside as the control.
  BodyId zone = StaticBox({-0.5f, 0.1f, 0}, {0.5f, 0.1f, 2}, true);
  BodyId ball = SpawnBall(*world, {-0.8f, 0.025f, 0});
  BodyId still = SpawnBall(*world, {1.0f, 0.025f, 0});
  bool inside = false;
  for (int i = 0; i < 60; ++i) {
    // The flag comes from the events of the previous step, so the push begins one step after the
    // enter is reported.
    if (inside) world->AddForce(ball, {0, 0, 3});
    world->Step(kFrame);
    for (const TriggerEvent& e : world->GetTriggerEvents().enter)
      if (e.triggerBody == zone && e.visitorBody == ball) inside = true;
    for (const TriggerEvent& e : world->GetTriggerEvents().leave)
      if (e.triggerBody == zone && e.visitorBody == ball) inside = false;
  }
  EXPECT_TRUE(inside);
  EXPECT_GT(world->GetPose(ball).position.z, 0.5f);
  EXPECT_GT(world->GetLinearVelocity(ball).z, 1.0f);
  EXPECT_NEAR(world->GetPose(still).position.z, 0, 1e-3f);
}

// Checks the speed given by a blast against distance: full at the centre, falling linearly to
// nothing at the radius of 5 m. The full kick is 5000 / 60 / 50 = 1.67 m/s, and 2.5 m away it is
// half that, 0.83 m/s.
TEST_P(PhysicsWorldTest, ExplosionThrowsTheBallUpAndFallsOffWithDistance) {
  struct Case {
    const char* label;
    Vec3 offset;  // ball minus centre
    float upwards;
    float expectedUp;  // m/s right after the blast, for a 50 kg ball
  };
  // strength 5000 N over one 1/60 s frame: 83.3 N s
  const float full = 5000.0f * kFrame / 50.0f;
  // The first case expects the full kick despite an upwards modifier of 3, so the modifier may
  // turn the push upwards but must not count as distance.
  const Case cases[] = {
      {"centred on the ball, lifted by the modifier", {0, 0, 0}, 3, full},
      {"half the radius away, straight above", {0, 2.5f, 0}, 0, full * 0.5f},
      {"beyond the radius", {0, 5.5f, 0}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    world = CreatePhysicsWorld(GetParam());
    StaticBox({0, -0.05f, 0}, {2, 0.05f, 2});
    BallSpec spec;
    spec.mass = 50;
    BodyId ball = SpawnBall(*world, {0, 0.025f, 0}, spec);
    // Lets the ball settle first, so the blast is placed relative to where it really rests and the
    // speed measured is the blast's alone.
    Simulate(0.5f);
    Vec3 at = world->GetPose(ball).position;
    world->AddExplosionForce(ball, 5000, at - c.offset, 5, c.upwards);
    world->Step(kFrame);
    Vec3 v = world->GetLinearVelocity(ball);
    // A thrown ball has already lost one step of gravity, 0.16 m/s, so the full kick reads about
    // 1.50. For the case beyond the radius the comparison yields 0, because the floor cancels
    // gravity there.
    EXPECT_NEAR(v.y, c.expectedUp - 9.81f * kFrame * (c.expectedUp > 0), 0.05f);
    EXPECT_NEAR(v.x, 0, 1e-3f);
    if (c.expectedUp > 0) {
      float highest = 0;
      for (int i = 0; i < 120; ++i) {
        world->Step(kFrame);
        highest = std::max(highest, world->GetPose(ball).position.y);
      }
      EXPECT_GT(highest, 0.05f);
      EXPECT_NEAR(world->GetPose(ball).position.y, 0.025f, 0.005f) << "back on the floor";
    }
  }
}

// The wall is 1 cm thick and a ball at 6 m/s moves 10 cm a step, so testing only the end positions
// of steps could miss it altogether.
TEST_P(PhysicsWorldTest, FastBallDoesNotPassAThinWall) {
  struct Case {
    const char* label;
    float radius, speed;
    BodyType wall;
    Vec3 direction;
  };
  const Case cases[] = {
      {"smallest ball at 2 m/s, static wall", 0.015f, 2, BodyType::Static, {1, 0, 0}},
      {"smallest ball at 6 m/s, static wall", 0.015f, 6, BodyType::Static, {1, 0, 0}},
      {"smallest ball at 6 m/s, slanted", 0.015f, 6, BodyType::Static, {1, 0.3f, 0.2f}},
      {"smallest ball at 6 m/s, kinematic wall", 0.015f, 6, BodyType::Kinematic, {1, 0, 0}},
      {"large ball at 10 m/s", 0.05f, 10, BodyType::Static, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    world = CreatePhysicsWorld(GetParam());
    world->SetGravity({});
    BodyDef def;
    def.type = c.wall;
    def.pose.position = {0.5f, 0, 0};
    BodyId wall = world->CreateBody(def);
    ColliderDef box;
    box.shape = ShapeType::Box;
    box.halfExtents = {0.005f, 0.5f, 0.5f};
    world->CreateCollider(wall, box);
    // Each start shifts where within a step the ball reaches the wall, so success does not hang on
    // one lucky alignment.
    for (float start : {0.0f, 0.01f, 0.033f, 0.071f}) {  // different phases against the step
      BallSpec spec;
      spec.radius = c.radius;
      BodyId ball = SpawnBall(*world, {start, 0, 0}, spec);
      // Normalizing keeps the slanted case at the same 6 m/s as the straight ones.
      world->SetLinearVelocity(ball, c.direction.Normalized() * c.speed);
      float farthest = -1;
      for (int i = 0; i < 30; ++i) {
        world->Step(kFrame);
        farthest = std::max(farthest, world->GetPose(ball).position.x);
      }
      // The near face is at x = 0.495. A ball of radius 0.015 touches it with its centre at 0.48
      // and may reach 0.4875, half a radius into the wall. The maximum over all steps also catches
      // a ball that went through and came back.
      EXPECT_LT(farthest, 0.495f - c.radius * 0.5f) << "start " << start;
      // Clears the path, so the next start does not run into this ball.
      world->DestroyBody(ball);
    }
  }
}

TEST_P(PhysicsWorldTest, FastBallPressedIntoAPegIsNotHeldThere) {
  // A pile can press a small ball into a thin peg; falling fast, it must drop out of the peg as
  // contact pushes it, not be stopped where it started at every step by its own sweep.
  const ShapeType pegs[] = {ShapeType::Box, ShapeType::ConvexMesh};
  for (ShapeType shape : pegs) {
    SCOPED_TRACE(shape == ShapeType::Box ? "box peg" : "convex peg");
    world = CreatePhysicsWorld(GetParam());
    BodyDef def;
    def.type = BodyType::Static;
    BodyId peg = world->CreateBody(def);
    ColliderDef c;
    c.shape = shape;
    c.halfExtents = {0.012f, 0.04f, 0.012f};
    // The eight corners match the box's half extents, so both pegs have the same shape and one
    // expectation fits both.
    auto mesh = std::make_shared<MeshData>();
    for (float x : {-0.012f, 0.012f})
      for (float y : {-0.04f, 0.04f})
        for (float z : {-0.012f, 0.012f}) mesh->vertices.push_back({x, y, z});
    c.mesh = mesh;
    world->CreateCollider(peg, c);
    BallSpec spec;
    spec.radius = 0.015f;
    // The centre starts inside the peg, 5 mm above its bottom face and 8 mm from its nearest side.
    // At 4 m/s the ball moves 67 mm a step, fast enough for a sweep to matter.
    BodyId ball = SpawnBall(*world, {0.004f, -0.035f, 0}, spec);
    world->SetLinearVelocity(ball, {0, -4, 0});
    Simulate(0.5f);
    EXPECT_LT(world->GetPose(ball).position.y, -0.5f) << "the ball fell free";
  }
}

TEST_P(PhysicsWorldTest, SleepingHeapWakesWhenHitOrWhenItsSupportGoes) {
  // A small heap in a channel as wide as a ball: three balls on the floor, two on them.
  constexpr float r = 0.025f, rise = 0.0433f;  // the height of a row on the one below
  // The side walls' inner faces are at z = -r and r and the end walls' at x = -3r and 3r, so three
  // balls fill the floor row exactly. The row height is 2r times the sine of 60 degrees, 0.0433.
  StaticBox({0, -0.05f, 0}, {1, 0.05f, 1});
  StaticBox({0, 0.2f, r + 0.05f}, {1, 0.2f, 0.05f});
  StaticBox({0, 0.2f, -r - 0.05f}, {1, 0.2f, 0.05f});
  StaticBox({3 * r + 0.05f, 0.2f, 0}, {0.05f, 0.2f, 1});
  StaticBox({-3 * r - 0.05f, 0.2f, 0}, {0.05f, 0.2f, 1});
  std::vector<BodyId> heap;
  // The order matters below: 0 to 2 are the floor row from left to right, 3 and 4 the upper row,
  // with 3 resting on 0 and 1.
  for (float x : {-2 * r, 0.0f, 2 * r}) heap.push_back(SpawnBall(*world, {x, r, 0}));
  for (float x : {-r, r}) heap.push_back(SpawnBall(*world, {x, r + rise, 0}));
  Simulate(3.0f);
  ASSERT_EQ(world->LastStepStats().awakeBodies, 0) << "the heap sleeps";
  const float topY = world->GetPose(heap[3]).position.y;

  // A ball set down gently on top leaves the heap asleep, and comes to rest on it.
  BodyId gentle = SpawnBall(*world, {0, r + 2 * rise + 0.0001f, 0});
  // The new ball starts 0.1 mm above the pocket between the two upper balls, so it touches them
  // with hardly any speed.
  Simulate(0.2f);
  // ODE's islands wake whole: a slow touch leaning on a sleeper leaves it asleep there.
  if (GetParam() == PhysicsBackend::Ode) {
    EXPECT_FALSE(world->IsAwake(heap[3])) << "a slow touch leaves the heap asleep";
  }
  Simulate(2.8f);
  EXPECT_FALSE(world->IsAwake(gentle));
  EXPECT_GT(world->GetPose(gentle).position.y, r + 2 * rise - 0.003f) << "held up by the sleepers";

  // Taking a ball at the end of the floor row away wakes the heap, whose upper row comes down.
  world->DestroyBody(heap[0]);
  // Ball 3 has lost one of its two supports and has to sink, which it can only do if the removal
  // woke it.
  Simulate(1.5f);
  EXPECT_LT(world->GetPose(heap[3]).position.y, topY - 0.005f) << "the upper row came down";
  Simulate(4.0f);
  // Everything must be asleep again here, or the wake-up seen below could not be put down to the
  // dropped ball.
  ASSERT_EQ(world->LastStepStats().awakeBodies, 0) << "and sleeps again";

  // A ball dropped on it from 30 cm wakes what it hits and stays above it.
  BodyId fast = SpawnBall(*world, {2 * r, 0.4f, 0});
  bool woke = false;
  for (int i = 0; i < 40; ++i) {
    world->Step(kFrame);
    // Remembered over all the steps, because the ball may fall asleep again before the loop ends.
    woke = woke || world->IsAwake(heap[2]);
  }
  EXPECT_TRUE(woke) << "a hard hit wakes the sleeper";
  EXPECT_GT(world->GetPose(fast).position.y, world->GetPose(heap[2]).position.y + r) << "and stays on it";
}

TEST_P(PhysicsWorldTest, SettledBallsSleepWhileABallOnThemKeepsMoving) {
  if (GetParam() == PhysicsBackend::Bullet) GTEST_SKIP() << "Bullet's islands sleep whole";
  // Three rows in a closed channel as wide as a ball, and one ball in a pocket of the top row
  // rocked to and fro for ever: a heap with balls still pouring onto it is never all still.
  constexpr float r = 0.025f, rise = 0.0433f;
  StaticBox({0, -0.05f, 0}, {1, 0.05f, 1});
  StaticBox({0, 0.2f, r + 0.05f}, {1, 0.2f, 0.05f});
  StaticBox({0, 0.2f, -r - 0.05f}, {1, 0.2f, 0.05f});
  // The end walls' inner faces are at x = -8r and 8r, just wide enough for eight balls in the
  // floor row.
  for (float side : {-1.0f, 1.0f}) StaticBox({side * (8 * r + 0.05f), 0.2f, 0}, {0.05f, 0.2f, 1});
  std::vector<BodyId> heap;
  // Rows of 8, 7 and 6 balls, 21 in all, each shifted by one radius to sit in the pockets of the
  // row below. The last one pushed is at the right end of the top row, x = 5r.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 8 - row; ++i)
      heap.push_back(SpawnBall(*world, {(-7.0f + float(row) + 2.0f * float(i)) * r, r + float(row) * rise, 0}));
  // Sits between the top row's balls at -5r and -3r, far from the right end where the height is
  // checked. It is not part of the heap list.
  BodyId rocker = SpawnBall(*world, {-4 * r, r + 3 * rise, 0});
  const float topY = world->GetPose(heap.back()).position.y;
  for (int i = 0; i < 180; ++i) {
    // The push changes sign every 10 steps, so the rocker is kept moving without being driven out
    // of its pocket.
    world->AddForce(rocker, {(i / 10) % 2 ? 0.4f : -0.4f, 0, 0});
    world->Step(kFrame);
  }
  EXPECT_TRUE(world->IsAwake(rocker));
  int asleep = 0;
  for (BodyId b : heap) asleep += !world->IsAwake(b);
  // At least 18 of the 21 must sleep. The allowance of three leaves room for the balls next to the
  // rocker.
  EXPECT_GE(asleep, int(heap.size()) - 3) << "settled balls sleep on their own, not with the heap";
  EXPECT_NEAR(world->GetPose(heap.back()).position.y, topY, 0.003f) << "asleep where they settled";

  // The floor row's last ball taken away, the rows above it come down.
  world->DestroyBody(heap[7]);
  // Ball 7 was the floor row's right end at 7r. It held up the ball at 6r, which held up the top
  // row's last at 5r, so that one must come down although it was asleep.
  Simulate(1.5f);
  EXPECT_LT(world->GetPose(heap.back()).position.y, topY - 0.005f);
}

TEST_P(PhysicsWorldTest, BoardTurnedInOneFrameCarriesItsRestingBalls) {
  BoardSpec spec;
  BodyId board = MakeBoard(*world, spec);
  Pose pose = world->GetPose(board);
  std::vector<BodyId> balls = SpawnPile(*world, pose, 40, 0.025f, -kHalfHeight + 0.03f, 1);
  Simulate(3.0f);
  // Resting contact is quiet: nothing creeps or jitters.
  float fastest = 0;
  // Takes the highest speed of any ball over half a second, so a brief twitch counts as well as a
  // steady creep.
  for (int i = 0; i < 30; ++i) {
    world->Step(kFrame);
    for (BodyId b : balls) fastest = std::max(fastest, world->GetLinearVelocity(b).Length());
  }
  EXPECT_LT(fastest, 0.01f) << "resting balls stay at rest";
  EXPECT_EQ(world->LastStepStats().awakeBodies, 0) << "and fall asleep";

  spec.turnDeg = 29;
  Pose turned = BoardPose(spec);
  // The whole 29 degree turn happens in the single step that follows, with all the balls asleep
  // beforehand.
  world->SetKinematicTarget(board, turned);
  world->Step(kFrame);
  // Repeating the target holds the board still in its new pose for two seconds while the balls
  // settle.
  for (int i = 0; i < 120; ++i) {
    world->SetKinematicTarget(board, turned);
    world->Step(kFrame);
  }
  for (BodyId b : balls) {
    // Measured in the turned board's frame, where z below 0 means not pushed through and z above
    // -0.3 means not thrown off.
    Vec3 local = BoardLocal(turned, world->GetPose(b).position);
    EXPECT_LT(std::abs(local.x), kHalfWidth) << "ball " << b.index;
    EXPECT_GT(local.y, -kHalfHeight) << "ball " << b.index;
    EXPECT_LT(local.y, kHalfHeight) << "ball " << b.index;
    EXPECT_LT(local.z, 0) << "ball " << b.index;
    EXPECT_GT(local.z, -0.3f) << "ball " << b.index << " stays on the board";
  }
}

TEST_P(PhysicsWorldTest, MovingObstaclePushesBallsAheadOfIt) {
  // A paddle that does not carry sweeps along a floor at 2 m/s into a resting ball.
  StaticBox({0, -0.05f, 0}, {2, 0.05f, 2});
  BodyDef def;
  def.type = BodyType::Kinematic;
  def.pose.position = {-0.3f, 0.05f, 0};
  BodyId paddle = world->CreateBody(def);
  ColliderDef box;
  box.shape = ShapeType::Box;
  box.halfExtents = {0.01f, 0.05f, 0.2f};
  world->CreateCollider(paddle, box);
  BodyId ball = SpawnBall(*world, {0, 0.025f, 0});
  Simulate(0.2f);
  Pose at = world->GetPose(paddle);
  for (int i = 0; i < 30; ++i) {
    // Advances its own copy of the pose instead of reading the paddle back, so any lag behind the
    // target would show in the final check: -0.3 + 30 * 2 / 60 = 0.7.
    at.position.x += 2.0f * kFrame;
    world->SetKinematicTarget(paddle, at);
    world->Step(kFrame);
    EXPECT_GT(world->GetPose(ball).position.x, world->GetPose(paddle).position.x) << "frame " << i;
  }
  EXPECT_NEAR(world->GetPose(paddle).position.x, 0.7f, 1e-4f) << "the target is reached exactly";
  EXPECT_GT(world->GetLinearVelocity(ball).x, 1.5f);
}

TEST_P(PhysicsWorldTest, ContactBeginReportedOncePerTouch) {
  StaticBox({0, -0.05f, 0}, {2, 0.05f, 2});
  BallSpec spec;
  spec.contactEvents = true;
  // Without bounce the ball does not leave the floor after landing, so a second begin would be a
  // false report.
  spec.material.bounciness = 0;
  BodyId ball = SpawnBall(*world, {0, 0.3f, 0}, spec);
  int begins = 0;
  float speed = 0;
  for (int i = 0; i < 120; ++i) {
    world->Step(kFrame);
    // The ball may be on either side of the pair, so both are compared.
    for (const ContactBeginEvent& e : world->GetContactBeginEvents())
      if (e.bodyA == ball || e.bodyB == ball) {
        ++begins;
        speed = std::max(speed, e.approachSpeed);
      }
  }
  EXPECT_EQ(begins, 1);
  EXPECT_GT(speed, 1.0f) << "a fall of 0.275 m lands at about 2.3 m/s";
}

TEST_P(PhysicsWorldTest, ShapesCollideWithTheirScale) {
  // A ball dropped on each shape, scaled to a 0.2-wide top at y = 0.1, comes to rest on it.
  auto cube = std::make_shared<MeshData>();
  cube->vertices = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
  // Two triangles a face, wound counter-clockwise as seen from outside: 0, 2, 1 faces -z. The
  // closed copy relies on this winding, since it collides only from the side its faces point to.
  cube->indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  // The same cube as a solid's surface: its faces point out, so it collides from outside only.
  auto solid = std::make_shared<MeshData>(*cube);
  solid->closed = true;
  struct Case {
    const char* label;
    ShapeType shape;
    std::shared_ptr<MeshData> mesh;
  };
  const Case cases[] = {{"box", ShapeType::Box, cube},
                        {"sphere", ShapeType::Sphere, cube},
                        {"capsule", ShapeType::Capsule, cube},
                        {"convex mesh", ShapeType::ConvexMesh, cube},
                        {"triangle mesh", ShapeType::TriangleMesh, cube},
                        {"closed triangle mesh", ShapeType::TriangleMesh, solid}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    world = CreatePhysicsWorld(GetParam());
    BodyDef def;
    def.type = BodyType::Static;
    BodyId body = world->CreateBody(def);
    ColliderDef shape;
    shape.shape = c.shape;
    // Each shape reaches from -1 to 1 before scaling, the capsule too, as its height of 2 is just
    // twice its radius. A scale of 0.1 puts each top at 0.1, where a ball of radius 0.025 rests at
    // 0.125.
    shape.halfExtents = {1, 1, 1};
    shape.radius = 1;
    shape.height = 2;
    shape.mesh = c.mesh;
    shape.scale = {0.1f, 0.1f, 0.1f};
    world->CreateCollider(body, shape);
    BodyId ball = SpawnBall(*world, {0, 0.3f, 0});
    Simulate(1.0f);
    EXPECT_NEAR(world->GetPose(ball).position.y, 0.125f, 0.006f);
  }
}

TEST_P(PhysicsWorldTest, AnOpenMeshHoldsBallsOnEitherSide) {
  // A dish's surface seen from above may be the back of its triangles.
  for (bool facingUp : {true, false}) {
    SCOPED_TRACE(facingUp ? "front" : "back");
    world = CreatePhysicsWorld(GetParam());
    auto quad = std::make_shared<MeshData>();
    quad->vertices = {{-0.3f, 0, -0.3f}, {0.3f, 0, -0.3f}, {0.3f, 0, 0.3f}, {-0.3f, 0, 0.3f}};
    // Swapping the last two corners of each triangle turns its normal from up to down while the
    // surface stays the same.
    quad->indices = facingUp ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2}  // counter-clockwise from above
                             : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
    BodyDef def;
    def.type = BodyType::Static;
    ColliderDef shape;
    shape.shape = ShapeType::TriangleMesh;
    shape.mesh = quad;
    world->CreateCollider(world->CreateBody(def), shape);
    BodyId ball = SpawnBall(*world, {0.05f, 0.3f, 0});  // lands at 2.4 m/s: swept, then bounced
    Simulate(1.5f);
    EXPECT_NEAR(world->GetPose(ball).position.y, 0.025f, 0.003f);
    EXPECT_LT(world->GetLinearVelocity(ball).Length(), 0.05f) << "resting, not held in mid-fall";
  }
}

// Runs every test above once per backend and adds the backend's name to the test's name.
// GoogleTest accepts only letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Backends, PhysicsWorldTest, ::testing::Values(PhysicsBackend::Ode, PhysicsBackend::Bullet),
                         [](const auto& info) { return std::string(PhysicsBackendName(info.param)); });

}  // namespace
