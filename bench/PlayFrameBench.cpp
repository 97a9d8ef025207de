#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "analytics/TJ.h"
#include "game/Core.h"
#include "game/DataManager.h"
#include "game/Services.h"
#include "game/Util.h"
#include "game/GameScene.h"
#include "game/gv.h"
#include "monetisation/Ads.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/StoreCore.h"
#include "platform/App.h"
#include "platform/AppRunner.h"
#include "platform/GameObject.h"
#include "platform/Harness.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"
#include "platform/render/RenderSystem.h"
#include "playfield/StageBuilder.h"
#include "playfield/StageLoader.h"
#include "remoteconfig/Config.h"
#include "remoteconfig/DVR.h"

namespace {

constexpr int kW = 540, kH = 960;

// A shower stage: a full-width x20 gate under the drop, then four x100 gates side by side, and a
// deep dish with no goal that keeps every ball live on the board: 1 x 20 x 100 = 2,000 balls.
constexpr const char* kShowerStage = R"({
  "world": {"gradientTop": "FF8FA3", "gradientBottom": "7B2FF7", "levelBarColor": "FF671F",
            "ballStartZ2": 0.95, "isBoss": true},
  "pieces": [
    {"kind": "board", "name": "board", "size": [1.3, 0.04, 2.1], "walls": {"height": 0.12}},
    {"kind": "gate", "name": "gate20", "at": [0, 0.6], "size": [1.24, 0.12, 0.04], "doubler": {"value": 20}},
    {"kind": "gate", "name": "gate100a", "at": [-0.465, 0.1], "size": [0.31, 0.12, 0.04], "doubler": {"value": 100}},
    {"kind": "gate", "name": "gate100b", "at": [-0.155, 0.1], "size": [0.31, 0.12, 0.04], "doubler": {"value": 100}},
    {"kind": "gate", "name": "gate100c", "at": [0.155, 0.1], "size": [0.31, 0.12, 0.04], "doubler": {"value": 100}},
    {"kind": "gate", "name": "gate100d", "at": [0.465, 0.1], "size": [0.31, 0.12, 0.04], "doubler": {"value": 100}},
    {"kind": "row", "name": "pegs", "count": 7, "from": [-0.5, -0.4], "to": [0.5, -0.4], "piece": {"kind": "peg"}},
    {"kind": "dish", "name": "dish", "at": [0, -0.16, -1.45], "goal": false, "dish": {"radius": 0.75, "depth": 0.2}}
  ]
})";

// The whole game, headless, past its consent popup and on the shower stage, run until the stage
// holds `target` live balls (the warm-up is not timed).
struct ShowerGame {
  std::unique_ptr<plk::Scene> scene;
  Core* core = nullptr;
  plk::RenderSystem render;
  plk::gfx::DrawList list;

  void Frame() {
    GameScene::BeforeFrame(*scene);
    scene->Tick(plk::kHeadlessFrameSeconds);
  }
  size_t Balls() const { return core->balls.size(); }

  explicit ShowerGame(size_t target) {
    plk::Log::SetEcho(false);
    const auto folder = std::filesystem::temp_directory_path() / "plinkra-bench-play";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    plk::AppOptions o;
    o.headless = true;
    o.windowWidth = kW;
    o.windowHeight = kH;
    o.dataDir = folder.string();
    plk::App::SetOptions(o);
    plk::Random::InitState(7);
    scene = std::make_unique<plk::Scene>();
    GameScene::StartServices();
    core = GameScene::Build(*scene);
    core->gdprManager->PlayBtn();
    for (int i = 0; i < 120; ++i) Frame();
    core->StartScreenClosed();

    std::string error;
    static const StageDef def = StageLoader().Parse("Shower", kShowerStage, &error).value();
    const std::string path = gv::GetWorldPath(0, true);
    plk::Resources::Register(path, [](plk::GameObject* parent) { return StageBuilder::Build(def, parent); });
    core->DebugLoad(0, true);
    for (int i = 0; i < 60 * 90 && Balls() < target; ++i) Frame();
  }
  // Ends the run as a process end would: every static back to its launch value.
  ~ShowerGame() {
    if (scene) scene->SendQuit();
    scene.reset();
    GameScene::ResetProcessState();
  }
};

// One frame of play at a ball count: the physics step and every component's reaction (Tick),
// then the walk of the scene into a DrawList (no GPU). Counters: the live balls, the batches
// the list makes, and the two halves' medians of this run in milliseconds.
void BM_PlayFrame(benchmark::State& state) {
  static std::unique_ptr<ShowerGame> game;
  game.reset();
  game = std::make_unique<ShowerGame>(static_cast<size_t>(state.range(0)));
  using Clock = std::chrono::steady_clock;
  double tickMs = 0, buildMs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    game->Frame();
    const auto t1 = Clock::now();
    game->render.Build(*game->scene, kW, kH, game->list);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(game->list.Meshes().data());
    tickMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    buildMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["balls"] = static_cast<double>(game->Balls());
  state.counters["batches"] = static_cast<double>(game->render.stats().batches);
  state.counters["meshItems"] = static_cast<double>(game->render.stats().meshItems);
  state.counters["tick_ms"] = tickMs / n;
  state.counters["build_ms"] = buildMs / n;
  game.reset();
}
BENCHMARK(BM_PlayFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
