// The bowl's shower on real bodies, per 1/60 s scene frame on one core: the level-end bowl of a
// boss (150 balls raining in at 0.025 s) and of a normal level (60 balls frozen from the two
// stages before, 30 new ones). Timed from the start of the shower until the pile has settled:
// one iteration is kShowerFrames frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/Core.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "playfield/Ball.h"
#include "playfield/Bowl.h"
#include "playfield/World.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kShowerFrames = 300;  // 5 s: the boss shower lasts 3.9 s, then the pile settles

struct BowlScene {
  std::unique_ptr<plk::Scene> scene = std::make_unique<plk::Scene>();
  Bowl* bowl = nullptr;
  explicit BowlScene(bool boss) {
    plk::Time::Reset();
    plk::Tween::Reset();
    plk::PhysicsSystem::Install(*scene);
    plk::GameObject* camera = scene->CreateObject("Main Camera");
    camera->SetActive(false);
    Core* core = camera->AddComponent<Core>();
    gv::core = core;
    World* world = scene->CreateObject("Stage")->AddComponent<World>();
    world->isBoss = boss;
    core->world = world;
    plk::Resources::Register("Sphere", [](plk::GameObject* parent) {
      plk::GameObject* o = plk::Scene::Current()->CreateObject("Sphere", parent);
      o->AddComponent<Ball>();
      o->AddComponent<plk::Rigidbody>()->SetCollisionDetectionMode(plk::CollisionDetectionMode::Continuous);
      o->AddComponent<plk::SphereCollider>();
      return o;
    });
    bowl = Bowl::Build(*scene);
  }
  ~BowlScene() {
    scene.reset();
    gv::core = nullptr;
    plk::Resources::Reset();
    plk::Tween::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Tick(kFrame);
  }
};

void Shower(benchmark::State& state, bool boss) {
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<BowlScene>(boss);
    if (!boss) {  // the two stages before: 60 balls at rest, frozen by "complete"
      for (int i = 0; i < 2; ++i) {
        s->bowl->Open("fill");
        s->Frames(kShowerFrames);
        s->bowl->Close();
      }
    }
    s->bowl->Open("complete");
    state.ResumeTiming();
    s->Frames(kShowerFrames);
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kShowerFrames);  // items: frames
}

void BM_BowlShowerBoss(benchmark::State& state) {
  Shower(state, true);
}
void BM_BowlShowerLevelEnd(benchmark::State& state) {
  Shower(state, false);
}
BENCHMARK(BM_BowlShowerBoss)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BowlShowerLevelEnd)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
