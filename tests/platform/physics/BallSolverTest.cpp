#include "platform/physics/BallSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/BoardScene.h"

using namespace plk;
using namespace plk::testscene;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kRadius = 0.025f;

// One ball against the ground (normal +y) for one step; what it moves at afterwards.
struct GroundCase {
  const char* name;
  Vec3 velocity;      // with the step's gravity already in
  Vec3 ground;        // the ground's own velocity at the point
  float before;       // approach speed before the step's forces
  float bounce;
  Vec3 expected;
  float tolerance;
};

TEST(BallSolver, OneBallAgainstTheGround) {
  const GroundCase cases[] = {
      // Resting: the push of the ground takes out the step's fall, and no more.
      {"resting", {0, -9.81f * kStep, 0}, {}, 0, 0.3f, {0, 0, 0}, 1e-4f},
      // Landing faster than the threshold: it leaves at the bounce's share of its speed.
      {"bouncing", {0, -2.0f, 0}, {}, -2.0f, 0.5f, {0, 1.0f, 0}, 1e-3f},
      // Slower than the threshold: it stops.
      {"landing softly", {0, -0.15f, 0}, {}, -0.15f, 0.5f, {0, 0, 0}, 1e-4f},
      // Landing on a ground that moves under it: friction (well within its bound, 0.5 x 2 m/s)
      // grips its foot, which moves on with the ground: a solid ball takes 2/7 of the speed and
      // turns with the rest.
      {"on a moving ground", {0, -2.0f, 0}, {1.0f, 0, 0}, -2.0f, 0, {2.0f / 7.0f, 0, 0}, 1e-3f},
  };
  for (const GroundCase& c : cases) {
    SCOPED_TRACE(c.name);
    BallSolver solver;
    solver.Reset({}, kStep);
    const float inverseInertia = 1 / (0.4f * kRadius * kRadius);
    solver.AddBody({0, kRadius, 0}, c.velocity, {}, 1, inverseInertia);
    solver.AddContact(0, BallSolver::kStill, {0, 0, 0}, {0, 1, 0}, 0, 0.5f, c.bounce, 0.2f, c.ground, c.before, 1);
    solver.Solve();
    const Vec3 v = solver.Velocity(0);
    EXPECT_NEAR(v.y, c.expected.y, c.tolerance);
    EXPECT_NEAR(v.x, c.expected.x, c.tolerance);
    const float foot = v.x + solver.Spin(0).z * kRadius;
    EXPECT_NEAR(foot, c.ground.x, 1e-3f) << "its foot slips on the ground";
  }
}

// Thousands of balls poured into a box are solved by our own solver: they must stay in the box,
// out of its floor (a box or a triangle mesh), and come to rest; before contacts started from
// their last impulses a deep heap sank through its floor. A crate in the heap is a body the
// solver does not take: it and every ball that touches it through the heap stay with ODE's
// solver (were they shared, ODE would step the disabled balls it meets through a joint).
struct HeapCase {
  const char* name;
  bool meshFloor;
  bool crate;
};

TEST(BallSolver, AHeapOfThousandsStaysInItsBoxAndComesToRest) {
  const HeapCase cases[] = {{"box floor", false, false}, {"mesh floor", true, false}, {"a crate in it", false, true}};
  for (const HeapCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool meshFloor = c.meshFloor;
    auto world = CreatePhysicsWorld(PhysicsBackend::Ode);
    BodyDef still;
    still.type = BodyType::Static;
    BodyId box = world->CreateBody(still);
    const PhysicsMaterial m{0.4f, 0.2f};
    constexpr float kHalf = 0.3f;
    if (meshFloor) {
      auto mesh = std::make_shared<MeshData>();
      mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
      mesh->indices = {0, 2, 1, 0, 3, 2};
      ColliderDef floor;
      floor.shape = ShapeType::TriangleMesh;
      floor.mesh = mesh;
      floor.material = m;
      world->CreateCollider(box, floor);
    } else {
      world->CreateCollider(box, BoxPart({0, -0.05f, 0}, {1, 0.05f, 1}, m));
    }
    for (float s : {-1.0f, 1.0f}) {
      world->CreateCollider(box, BoxPart({s * (kHalf + 0.02f), 0.5f, 0}, {0.02f, 0.5f, kHalf + 0.04f}, m));
      world->CreateCollider(box, BoxPart({0, 0.5f, s * (kHalf + 0.02f)}, {kHalf + 0.04f, 0.5f, 0.02f}, m));
    }
    BodyId crate{};
    if (c.crate) {
      BodyDef def;
      def.pose.position = {0, 0.3f, 0};
      def.mass = 5;
      crate = world->CreateBody(def);
      world->CreateCollider(crate, BoxPart({}, {0.08f, 0.08f, 0.08f}, m));
    }
    std::vector<BodyId> balls;
    for (int i = 0; i < 1400; ++i) {
      const int column = i % 10, row = (i / 10) % 10, layer = i / 100;
      const float x = -0.25f + float(column) * 0.055f + float(layer % 2) * 0.01f;
      balls.push_back(SpawnBall(*world, {x, 0.05f + float(layer) * 0.055f, -0.25f + float(row) * 0.055f}));
    }
    for (int frame = 0; frame < 6 * 60; ++frame) world->Step(kStep);
    int outside = 0, sunk = 0;
    float speed = 0;
    for (BodyId b : balls) {
      const Vec3 p = world->GetPose(b).position;
      if (std::abs(p.x) > kHalf || std::abs(p.z) > kHalf || p.y < 0) ++outside;
      if (p.y < 0.25f * kRadius) ++sunk;
      speed += world->GetLinearVelocity(b).Length();
    }
    EXPECT_EQ(outside, 0);
    if (c.crate) {
      const Vec3 at = world->GetPose(crate).position;
      EXPECT_GT(at.y, 0.08f) << "the crate went into the floor";
      EXPECT_LT(std::abs(at.x) + std::abs(at.z), kHalf) << "the crate left the box";
    }
    EXPECT_EQ(sunk, 0) << "balls sank deep into the floor under the heap";
    if (c.crate) continue;  // a heap touching the crate is all ODE's, which settles it more slowly
    EXPECT_LT(speed / float(balls.size()), 0.02f) << "the heap still churns";
    EXPECT_LT(world->LastStepStats().awakeBodies, 1100) << "the settled heap does not sleep";
  }
}

}  // namespace
