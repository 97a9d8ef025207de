/*
 * Measures the engine's per-frame cost on an empty scene, on the demo scene and on a crowd of
 * moving objects. Each benchmark resets the global clock and builds its scene before the timed
 * loop, so set-up is not measured. The first two report simulated seconds per measured second, the
 * last the time of a single frame.
 */
#include <benchmark/benchmark.h>

#include "platform/DemoScene.h"
#include "platform/Harness.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace {

// The harness's frame loop on an empty scene: how many times faster than real time it runs.
void BM_HeadlessEmptyScene(benchmark::State& state) {
  plk::Log::SetEcho(false);
  plk::Time::Reset();
  plk::Scene scene;
  constexpr int kFrames = 600;  // ten simulated seconds a run
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      plk::Harness::Advance();
      scene.Tick(1.0 / 60.0);
    }
  }
  // An iteration is 600 frames of 1/60 s, or 10 simulated seconds. kIsRate divides the total by
  // the measured time, so 5 iterations in 0.1 s read as 500.
  double simulated = static_cast<double>(state.iterations()) * kFrames / 60.0;
  state.counters["sim_s_per_real_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessEmptyScene)->Unit(benchmark::kMillisecond);

void BM_HeadlessDemoScene(benchmark::State& state) {
  plk::Log::SetEcho(false);
  plk::Time::Reset();
  // Tweens are global, so those left by an earlier benchmark are cleared before the scene adds its
  // own.
  plk::Tween::Reset();
  plk::Scene scene;
  plk::BuildDemoScene(scene);
  constexpr int kFrames = 600;
  for (auto _ : state) {
    // The scene is built once, so each iteration carries on from where the last one ended.
    for (int i = 0; i < kFrames; ++i) scene.Tick(1.0 / 60.0);
  }
  double simulated = static_cast<double>(state.iterations()) * kFrames / 60.0;
  state.counters["sim_s_per_real_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessDemoScene)->Unit(benchmark::kMillisecond);

// A scene of many components with scheduled calls and tweens: the per-frame engine overhead.
void BM_ThousandsOfComponents(benchmark::State& state) {
  plk::Log::SetEcho(false);
  plk::Time::Reset();
  plk::Tween::Reset();
  plk::Scene scene;
  struct Mover : plk::Component {
    void Update() override {
      plk::Vec3 p = gameObject().localPosition();
      gameObject().SetLocalPosition({p.x, p.y - 0.001f, p.z});
    }
  };
  for (int i = 0; i < state.range(0); ++i) {
    plk::GameObject* o = scene.CreateObject("ball");
    o->AddComponent<Mover>();
    // One object in ten gets a tween: 200 of 2000, 800 of 8000.
    if (i % 10 == 0) plk::Tween::Scale(o, {1.1f, 1.1f, 1.1f}, 0.2, {.pingPong = -1});
  }
  for (auto _ : state) scene.Tick(1.0 / 60.0);
}
BENCHMARK(BM_ThousandsOfComponents)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

