#include <benchmark/benchmark.h>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace {

// A canvas the size of the busiest screen: `panels` panels of 25 buttons, each an image with a
// text child, half the panels inside a clipping scroll view.
void BuildUi(plk::Scene& scene, int panels) {
  plk::Input::Reset();
  plk::UiSystem::Reset();
  plk::GameObject* root = scene.CreateObject("Canvas");
  root->AddComponent<plk::Canvas>();
  plk::GameObject* view = scene.CreateObject("view", root);
  plk::RectTransform::Of(*view).Stretch();
  auto* scroll = view->AddComponent<plk::ScrollView>();
  plk::GameObject* strip = scene.CreateObject("strip", view);
  plk::RectTransform::Of(*strip).Place({0.5f, 0.5f}, {0, 0}, {4000, 1920});
  scroll->content = &plk::RectTransform::Of(*strip);
  for (int p = 0; p < panels; ++p) {
    plk::GameObject* panel = scene.CreateObject("panel", p % 2 ? root : strip);
    plk::RectTransform::Of(*panel).Place({0.5f, 0.5f}, {p * 20.0f - 400, 0}, {1000, 1000});
    panel->AddComponent<plk::Image>()->raycastTarget = false;
    for (int i = 0; i < 25; ++i) {
      plk::GameObject* b = scene.CreateObject("button", panel);
      plk::RectTransform::Of(*b).Place({0.5f, 0.5f}, {(i % 5) * 200.0f - 400, (i / 5) * 200.0f - 400},
                                       {180, 180});
      b->AddComponent<plk::Image>()->shape = plk::UiShape::RoundedRect;
      b->AddComponent<plk::Button>();
      plk::GameObject* t = scene.CreateObject("label", b);
      plk::RectTransform::Of(*t).Stretch();
      t->AddComponent<plk::Text>()->text = "1500";
    }
  }
}

// Building the draw list of the whole canvas once.
void BM_UiDrawList(benchmark::State& state) {
  plk::Time::Reset();
  plk::Scene scene;
  BuildUi(scene, static_cast<int>(state.range(0)));
  plk::UiDrawList list;
  for (auto _ : state) {
    plk::UiSystem::BuildDrawList(list);
    benchmark::DoNotOptimize(list.commands.data());
  }
  state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_UiDrawList)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);

// One frame of a held drag: a pointer move routed through the canvas, with the scene's frame.
void BM_UiDragFrame(benchmark::State& state) {
  plk::Time::Reset();
  plk::Tween::Reset();
  plk::Scene scene;
  BuildUi(scene, static_cast<int>(state.range(0)));
  scene.AddHooks(plk::UiSystem::Hooks());
  plk::Input::PointerDown(500, 900);
  scene.Tick(1.0 / 60.0);
  float x = 500;
  for (auto _ : state) {
    x = x > 900 ? 100 : x + 3;
    plk::Input::PointerMove(x, 900);
    scene.Tick(1.0 / 60.0);
  }
  plk::Input::PointerUp(x, 900);
}
BENCHMARK(BM_UiDragFrame)->Arg(4)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
