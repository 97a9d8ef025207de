#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Scene.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Window.h"
#include "platform/render/DemoStage.h"
#include "platform/render/RenderSystem.h"

using namespace plk;

namespace {

constexpr int kW = 540, kH = 960;

// A stage of `balls` ball renderers with the board, pegs, gate, funnel and effects, one frame in.
struct Stage {
  Scene scene;
  RenderSystem system;
  gfx::DrawList list;
  explicit Stage(int balls) {
    DemoStageOptions o;
    o.balls = balls;
    BuildDemoStage(scene, o);
    scene.Tick(1.0 / 60);
  }
};

// Walking the scene into a DrawList each frame, no GPU: what a headless run pays.
void BM_SceneBuildDrawList(benchmark::State& state) {
  Stage s(int(state.range(0)));
  for (auto _ : state) {
    s.system.Build(s.scene, kW, kH, s.list);
    benchmark::DoNotOptimize(s.list.Meshes().data());
  }
  state.counters["items"] = double(s.system.stats().meshItems);
  state.counters["batches"] = double(s.system.stats().batches);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneBuildDrawList)->Arg(200)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// Its own offscreen context, made when first needed. Runs after the backend benchmarks (files
// register in name order), so their context is never switched away under them.
gfx::Renderer* SceneRenderer() {
  static std::unique_ptr<gfx::Window> window;
  static std::unique_ptr<gfx::Renderer> renderer;
  static bool tried = false;
  if (!tried) {
    tried = true;
    gfx::WindowConfig cfg;
    cfg.offscreen = true;
    cfg.width = kW;
    cfg.height = kH;
    window = gfx::Window::Open(cfg);
    if (window) renderer = gfx::Renderer::Create(*window, gfx::RenderSettings{0});
  }
  return renderer.get();
}

// Render() of the built list: sorting, instance upload and draw calls, on whatever GL there is.
void BM_SceneSubmit(benchmark::State& state) {
  gfx::Renderer* r = SceneRenderer();
  if (!r) {
    state.SkipWithError("no GL context");
    return;
  }
  Stage s(int(state.range(0)));
  s.system.AttachRenderer(r);
  s.system.Build(s.scene, kW, kH, s.list);
  for (auto _ : state) r->Render(s.list);
  state.counters["drawCalls"] = double(r->Stats().drawCalls);
  state.counters["instances"] = double(r->Stats().meshInstances);
}
BENCHMARK(BM_SceneSubmit)->Arg(200)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
