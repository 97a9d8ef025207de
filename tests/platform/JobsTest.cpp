#include "platform/Jobs.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/BoardScene.h"

namespace {

// Restores the process's thread count whatever a test sets.
class JobsTest : public ::testing::Test {
 protected:
  void TearDown() override { plk::Jobs::SetThreads(saved_); }
  int saved_ = plk::Jobs::Threads();
};

TEST_F(JobsTest, EveryChunkRunsOnceAndNestedCallsRunInPlace) {
  for (int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    plk::Jobs::SetThreads(threads);
    for (int round = 0; round < 20; ++round) {  // batch after batch, reusing the workers
      std::vector<std::atomic<int>> runs(97);
      std::atomic<int> inner{0};
      plk::Jobs::ParallelFor(runs.size(), [&](size_t i) {
        runs[i].fetch_add(1);
        plk::Jobs::ParallelFor(3, [&](size_t) { inner.fetch_add(1); });
      });
      for (auto& r : runs) ASSERT_EQ(r.load(), 1);
      EXPECT_EQ(inner.load(), 97 * 3);
    }
  }
}

// Tiny batches back to back, as a solver's iterations give them: a worker that wakes for a
// batch already done must not take a chunk of the next one (it ran with the old function, and
// the count of chunks left went wrong, so that the caller waited for ever).
TEST_F(JobsTest, BatchesBackToBackEachRunTheirOwnChunks) {
  for (int threads : {2, 4}) {
    SCOPED_TRACE(threads);
    plk::Jobs::SetThreads(threads);
    for (int round = 0; round < 20000; ++round) {
      const size_t chunks = 2 + size_t(round % 3);  // a late worker would go on with the last count
      std::array<std::atomic<int>, 8> runs{};
      plk::Jobs::ParallelFor(chunks, [&runs](size_t i) { runs[i].fetch_add(1); });
      for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].load(), i < chunks ? 1 : 0) << "round " << round;
    }
  }
}

// The game scene's board, steered, with 1,500 balls raining onto it (enough for the parallel
// narrow phase), one second of play; every pose bit for bit.
std::vector<plk::Pose> Play(int threads) {
  using namespace plk;
  using namespace plk::testscene;
  Jobs::SetThreads(threads);
  auto world = CreatePhysicsWorld(PhysicsBackend::Ode);
  BoardSpec spec;
  spec.bottomWall = false;
  spec.pegColumns = 12;
  spec.pegRows = 10;
  BodyId board = MakeBoard(*world, spec);
  const Pose pose = world->GetPose(board);
  std::vector<BodyId> balls;
  for (int i = 0; i < 1500; ++i) {
    const int column = i % 16, row = (i / 16) % 24, layer = i / (16 * 24);
    const Vec3 at{-0.45f + column * 0.06f + (row % 2) * 0.02f, kHalfHeight - 0.05f - row * 0.06f, -0.03f - layer * 0.06f};
    balls.push_back(SpawnBall(*world, OnBoard(pose, at)));
  }
  for (int frame = 0; frame < 60; ++frame) {
    spec.turnDeg = 15.0f * std::sin(float(frame) / 60.0f * kPi);
    world->SetKinematicTarget(board, BoardPose(spec));
    world->Step(1.0f / 60.0f);
  }
  std::vector<Pose> out;
  for (BodyId b : balls) out.push_back(world->GetPose(b));
  return out;
}

TEST_F(JobsTest, APhysicsRunIsTheSameOnAnyNumberOfThreads) {
  const std::vector<plk::Pose> one = Play(1);
  for (int threads : {1, 2, 4}) {
    const std::vector<plk::Pose> many = Play(threads);
    ASSERT_EQ(many.size(), one.size());
    int differ = 0;
    for (size_t i = 0; i < one.size(); ++i)
      differ += !(one[i].position == many[i].position) || one[i].rotation.x != many[i].rotation.x ||
                one[i].rotation.y != many[i].rotation.y || one[i].rotation.z != many[i].rotation.z ||
                one[i].rotation.w != many[i].rotation.w;
    EXPECT_EQ(differ, 0) << threads << " threads";
  }
}

}  // namespace
