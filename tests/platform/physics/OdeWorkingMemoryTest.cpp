#include <gtest/gtest.h>

#include <vector>

#include "platform/ProcessStats.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/BoardScene.h"

using namespace plk;
using namespace plk::testscene;

// A pile of thousands of touching balls makes the solver's working memory grow to fit it; once
// the pile is gone (the balls spread out, as a stage's balls leave it), the memory is given back
// instead of being held for the rest of the session.
TEST(OdeWorkingMemory, APileOfContactsGivesItsWorkingMemoryBackOnceItIsGone) {
  if (ProcessStats::HeapInUseKiB() == 0) GTEST_SKIP() << "this allocator does not show the heap in use";
  std::unique_ptr<PhysicsWorld> world = CreatePhysicsWorld(PhysicsBackend::Ode);
  BodyDef floorDef;
  floorDef.type = BodyType::Static;
  BodyId floor = world->CreateBody(floorDef);
  ColliderDef box;
  box.shape = ShapeType::Box;
  box.halfExtents = {10, 0.5f, 10};
  world->CreateCollider(floor, box);
  constexpr int kSide = 70;
  constexpr float kGap = 0.049f;  // 2 mm less than a diameter: every ball touches its neighbours
  std::vector<BodyId> balls;
  for (int i = 0; i < kSide; ++i)
    for (int j = 0; j < kSide; ++j)
      balls.push_back(
          SpawnBall(*world, {static_cast<float>(i) * kGap - 1.7f, 0.524f, static_cast<float>(j) * kGap - 1.7f}));
  world->Step(1.0f / 60.0f);
  ASSERT_GT(world->LastStepStats().contacts, 4096);
  const int64_t piled = ProcessStats::HeapInUseKiB();
  for (size_t k = 0; k < balls.size(); ++k) {
    const Vec3 apart{static_cast<float>(k % kSide) * 0.2f - 7, 3, static_cast<float>(k / kSide) * 0.2f - 7};
    world->SetPose(balls[k], {apart, {}});
    world->SetLinearVelocity(balls[k], {});
  }
  world->Step(1.0f / 60.0f);
  EXPECT_LT(world->LastStepStats().contacts, 100);
  EXPECT_LT(ProcessStats::HeapInUseKiB(), piled - 2048) << "the pile's working memory is still held";
}
