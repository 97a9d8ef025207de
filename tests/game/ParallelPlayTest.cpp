#include <string>
#include <vector>

#include "game/Core.h"
#include "common/gv.h"
#include "platform/Jobs.h"
#include "platform/Resources.h"
#include "playfield/Ball.h"
#include "playfield/StageBuilder.h"
#include "playfield/StageLoader.h"
#include "tests/game/GameFixture.h"

namespace {

// Two full-width gates, x20 and x100, over a dish without a goal: a heap of up to 2,000 live
// balls, enough for the physics to spread its work over the threads.
constexpr const char* kHeapStage = R"({
  "world": {"gradientTop": "FF8FA3", "gradientBottom": "7B2FF7", "levelBarColor": "FF671F",
            "ballStartZ2": 0.95, "isBoss": true},
  "pieces": [
    {"kind": "board", "name": "board", "size": [1.3, 0.04, 2.1], "walls": {"height": 0.12}},
    {"kind": "gate", "name": "gate20", "at": [0, 0.6], "size": [1.24, 0.12, 0.04], "doubler": {"value": 20}},
    {"kind": "gate", "name": "gate100", "at": [0, 0.1], "size": [1.24, 0.12, 0.04], "doubler": {"value": 100}},
    {"kind": "dish", "name": "dish", "at": [0, -0.16, -1.45], "goal": false, "dish": {"radius": 0.75, "depth": 0.2}}
  ]
})";

class ParallelPlayTest : public GameTest {
 protected:
  void TearDown() override {
    plk::Jobs::SetThreads(saved_);
    GameTest::TearDown();
  }

  struct Run_ {
    int live = 0;
    std::vector<plk::Vec3> balls;
  };
  // The same start and the same stage, played on `threads` threads until the heap holds 1,200
  // live balls and half a second more.
  Run_ Play(int threads) {
    plk::Jobs::SetThreads(threads);
    Stop();
    std::filesystem::remove_all(folder_);  // a first start each time
    std::filesystem::create_directories(folder_);
    Start();
    core_->gdprManager->PlayBtn();
    Run(2);
    core_->StartScreenClosed();
    std::string error;
    StageDef def = StageLoader().Parse("HeapStage", kHeapStage, &error).value();
    plk::Resources::Register(gv::GetWorldPath(0, true),
                             [def](plk::GameObject* parent) { return StageBuilder::Build(def, parent); });
    core_->DebugLoad(0, true);
    for (int frame = 0; frame < 60 * 30 && core_->CheckBalls() < 1200; ++frame) Run(1.0 / 60);
    Run(0.5);
    Run_ out;
    out.live = core_->CheckBalls();
    for (const auto& h : core_->balls)
      if (Ball* b = h.Get()) out.balls.push_back(b->gameObject().position());
    return out;
  }
  int saved_ = plk::Jobs::Threads();
};

TEST_F(ParallelPlayTest, AHeapPlaysTheSameOnOneThreadAsOnFour) {
  const Run_ one = Play(1);
  const Run_ four = Play(4);
  ASSERT_GE(one.live, 1200);
  EXPECT_EQ(four.live, one.live);
  ASSERT_EQ(four.balls.size(), one.balls.size());
  int differ = 0;
  for (size_t i = 0; i < one.balls.size(); ++i) differ += !(one.balls[i] == four.balls[i]);
  EXPECT_EQ(differ, 0) << "every ball where it was on one thread";
}

}  // namespace
