/*
 * Times three costs of drawing: describing balls in a DrawList, handing a filled list to a
 * renderer, and finishing whole demo frames. The two cases that draw share one offscreen window
 * and its renderers, opened on first use, and skip with an error when the renderer they need is
 * missing.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/gfx/DemoScene.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Window.h"

using namespace plk;
using namespace plk::gfx;

namespace {

struct Gl {
  // Declared before the renderers so that it is destroyed after them, as members go in reverse
  // order.
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer[3];  // plain, multisampled, without shadows
};

// The static is filled once, on the first call. If the window does not open, the renderers stay
// null, so callers test the renderer before touching the window.
Gl& Context() {
  static Gl gl = [] {
    Gl g;
    WindowConfig cfg;
    cfg.offscreen = true;
    g.window = Window::Open(cfg);
    if (g.window) {
      g.renderer[0] = Renderer::Create(*g.window, RenderSettings{0});
      g.renderer[1] = Renderer::Create(*g.window, RenderSettings{4});
      g.renderer[2] = Renderer::Create(*g.window, RenderSettings{0, 0});
    }
    return g;
  }();
  return gl;
}

void FillBalls(DrawList& list, int n) {
  Material m({1, 0.3f, 0.4f, 1}, 0.9f);
  for (int i = 0; i < n; ++i) {
    // Rows of 40 from the lower left: ball 85 is column 5, row 2, at x = -0.375, y = -0.55.
    float x = float(i % 40) * 0.025f - 0.5f, y = float(i / 40) * 0.025f - 0.6f;
    list.AddMesh(BuiltinMesh::Ball, m, Mat4::TRS({x, y, 0}, {}, {0.05f, 0.05f, 0.05f}));
  }
}

// The engine's per-frame cost of describing the balls: one AddMesh each.
void BM_DescribeBalls(benchmark::State& state) {
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    FillBalls(list, int(state.range(0)));
    benchmark::DoNotOptimize(list.Meshes().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DescribeBalls)->Arg(100)->Arg(2000);

// Submitting the balls (sorting, instance upload, draw calls) without waiting for the pixels.
void BM_SubmitBalls(benchmark::State& state) {
  Renderer* r = Context().renderer[0].get();
  if (!r) { state.SkipWithError("no GL context"); return; }
  DrawList list;
  list.camera.position = {0, 0, -2};
  FillBalls(list, int(state.range(0)));
  for (auto _ : state) r->Render(list);
  // Outside the timed loop, so the wait for the pixels is not counted.
  r->Finish();
  state.counters["drawCalls"] = r->Stats().drawCalls;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubmitBalls)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// Whole demo frames on the software renderer, waiting for every pixel (540 x 960).
void BM_DemoFrame(benchmark::State& state) {
  Gl& gl = Context();
  // The second argument picks the renderer, in the same order as the labels below.
  Renderer* r = gl.renderer[state.range(1)].get();
  if (!r) { state.SkipWithError("no GL context"); return; }
  gl.window->SetSize(540, 960);
  auto demo = DemoScene::Create(r);
  demo->SetBallCount(int(state.range(0)));
  DrawList list;
  // Built once, before timing, so an iteration holds only the drawing and the wait.
  demo->Build(list, 0.35f, 540, 960);
  for (auto _ : state) {
    r->Render(list);
    r->Finish();
  }
  state.counters["drawCalls"] = r->Stats().drawCalls;
  state.SetLabel(state.range(1) == 0 ? "shadows" : state.range(1) == 1 ? "shadows+msaa4" : "no shadows");
}
BENCHMARK(BM_DemoFrame)
    ->Args({700, 0})->Args({2000, 0})->Args({700, 1})->Args({700, 2})->Args({2000, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace
