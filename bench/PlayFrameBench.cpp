#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/TJ.h"
#include "game/Core.h"
#include "common/DataManager.h"
#include "common/Services.h"
#include "common/Util.h"
#include "game/GameScene.h"
#include "common/gv.h"
#include "monetisation/Ads.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/StoreCore.h"
#include "platform/App.h"
#include "platform/AppRunner.h"
#include "platform/GameObject.h"
#include "platform/Harness.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/ProcessStats.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "playfield/AutoPlayer.h"
#include "playfield/StageBuilder.h"
#include "playfield/StageLoader.h"
#include "remoteconfig/Config.h"
#include "remoteconfig/DVR.h"

namespace {

constexpr int kW = 540, kH = 960;

// A shower stage: a full-width x20 gate under the drop, then four x100 gates side by side in
// lanes (a copy made at one never rolls into the next), a row of pegs and a dish: 1 x 20 x 100 =
// 2,000 balls made by the gates. %DISH% is a dish that scores
// what falls in, or one without a goal that keeps every ball live in one heap.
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
    {"kind": "wall", "name": "laneA", "at": [-0.31, 0.1], "size": [0.02, 0.1, 0.5]},
    {"kind": "wall", "name": "laneB", "at": [0, 0.1], "size": [0.02, 0.1, 0.5]},
    {"kind": "wall", "name": "laneC", "at": [0.31, 0.1], "size": [0.02, 0.1, 0.5]},
    {"kind": "row", "name": "pegs", "count": 7, "from": [-0.5, -0.4], "to": [0.5, -0.4], "piece": {"kind": "peg"}},
    %DISH%
  ]
})";

// As the real shower stages end: a dish with its goal and the tray goal under it that reaches
// the dish's outer ring.
constexpr const char* kScoringDish =
    R"({"kind": "dish", "name": "dish", "at": [0, -0.16, -1.32], "dish": {"radius": 0.8, "depth": 0.16}},
    {"kind": "goal", "name": "trayGoal", "at": [0, -0.3, -1.32], "size": [1.5, 0.3, 1.5]})";
constexpr const char* kPileDish =
    R"({"kind": "dish", "name": "dish", "at": [0, -0.16, -1.45], "goal": false, "dish": {"radius": 0.75, "depth": 0.2}})";

StageDef ShowerDef(bool goal) {
  std::string json = kShowerStage;
  json.replace(json.find("%DISH%"), 6, goal ? kScoringDish : kPileDish);
  std::string error;
  return StageLoader().Parse(goal ? "ShowerGoal" : "ShowerPile", json, &error).value();
}

// The first boss stage as it ships, but its x10 gate made x20 and each of its three lanes x100:
// 20 balls, each through one lane, 20 x 100 = 2,000 balls.
StageDef Boss0x20Def() {
  std::string error;
  StageDef def = StageLoader().Load("Boss0", &error).value();
  for (PieceDef& p : def.pieces)
    if (p.doubler) p.doubler->doubleAmt = p.name == "gateTen" ? 20 : 100;
  return def;
}

// The whole game, headless, past its consent popup, a stage built in place as the debug
// menu does; the drop is not yet timed.
struct PlayedGame {
  std::unique_ptr<plk::Scene> scene;
  Core* core = nullptr;
  plk::PhysicsSystem* physics = nullptr;
  plk::RenderSystem render;
  plk::gfx::DrawList list;
  StageDef def;

  size_t Balls() const { return core->balls.size(); }
  int Live() const { return core->CheckBalls(); }

  // One frame as the window's loop runs it, split into its three parts, in ms.
  struct Split {
    double physics = 0, logic = 0, build = 0;
    double total() const { return physics + logic + build; }
  };
  Split Frame() {
    using Clock = std::chrono::steady_clock;
    physics->ResetFrameSeconds();
    const auto t0 = Clock::now();
    GameScene::BeforeFrame(*scene);
    scene->Tick(plk::kHeadlessFrameSeconds);
    const auto t1 = Clock::now();
    render.Build(*scene, kW, kH, list);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(list.Meshes().data());
    Split s;
    s.physics = physics->frameStepSeconds() * 1e3;
    s.logic = std::chrono::duration<double, std::milli>(t1 - t0).count() - s.physics;
    s.build = std::chrono::duration<double, std::milli>(t2 - t1).count();
    return s;
  }

  PlayedGame(StageDef stage, bool bot) : def(std::move(stage)) {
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
    physics = plk::PhysicsSystem::Of(scene.get());
    core->gdprManager->PlayBtn();
    for (int i = 0; i < 120; ++i) Frame();
    core->StartScreenClosed();
    const std::string path = gv::GetWorldPath(0, true);
    plk::Resources::Register(path, [this](plk::GameObject* parent) { return StageBuilder::Build(def, parent); });
    core->DebugLoad(0, true);
    AutoPlayer::SetEnabled(bot);
  }
  // Ends the run as a process end would: every static back to its launch value.
  ~PlayedGame() {
    if (scene) scene->SendQuit();
    scene.reset();
    GameScene::ResetProcessState();
  }
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  return v[i];
}

StageDef StageFor(int64_t which) {
  if (which == 0) return ShowerDef(true);
  if (which == 1) return Boss0x20Def();
  std::string error;
  return StageLoader().Load("Boss13", &error).value();
}

// A stage played as a player plays it, the bot steering, every frame timed from the first split
// until the stage completes (a scored ball leaves play 0.1 s after it enters the goal). Stage 0:
// the shower stage with its goal (four x100 gates copy for about 8 s); 1: the first boss stage
// with its gates made x20 and x100 (the lanes' x100 gates copy for 11 to 33 s); 2: the shipped Boss13 as
// it is. One iteration is one whole stage; counters are this iteration's frame figures in ms, and
// how many times faster than real time the harness plays it (its frames' game time over the wall
// time of their ticks).
void BM_PlayStage(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<PlayedGame>(StageFor(state.range(0)), true);
    constexpr int kMaxFrames = 60 * 120;
    int frame = 0;
    for (; frame < kMaxFrames && game->Balls() < 2; ++frame) game->Frame();
    state.ResumeTiming();
    std::vector<double> total, physics, logic, build;
    int peakLive = 0, peakBatches = 0, minBatches = 1 << 30;
    for (; frame < kMaxFrames && !gv::levelDone; ++frame) {
      const PlayedGame::Split s = game->Frame();
      total.push_back(s.total());
      physics.push_back(s.physics);
      logic.push_back(s.logic);
      build.push_back(s.build);
      peakLive = std::max(peakLive, game->Live());
      peakBatches = std::max(peakBatches, game->render.stats().batches);
      minBatches = std::min(minBatches, game->render.stats().batches);
    }
    state.PauseTiming();
    state.counters["frames"] = static_cast<double>(total.size());
    state.counters["completed"] = gv::levelDone ? 1 : 0;
    state.counters["made"] = static_cast<double>(game->Balls());
    state.counters["scored"] = static_cast<double>(gv::score);
    state.counters["peak_live"] = peakLive;
    state.counters["batches_min"] = minBatches;
    state.counters["batches_max"] = peakBatches;
    state.counters["frame_med"] = Percentile(total, 0.5);
    state.counters["frame_p95"] = Percentile(total, 0.95);
    state.counters["frame_max"] = Percentile(total, 1.0);
    state.counters["physics_med"] = Percentile(physics, 0.5);
    state.counters["logic_med"] = Percentile(logic, 0.5);
    state.counters["build_med"] = Percentile(build, 0.5);
    // The harness runs the tick alone (no DrawList is built headless).
    double tick = 0;
    for (size_t i = 0; i < total.size(); ++i) tick += physics[i] + logic[i];
    state.counters["x_realtime"] = tick > 0 ? static_cast<double>(total.size()) * 1000.0 / 60.0 / tick : 0;
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayStage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The stress case no real stage makes: the dish without a goal keeps all 2,000 and more balls
// live in one heap. The untimed warm-up runs until the stage holds `target` live balls, and then
// for the second argument's seconds more (0: balls still falling in; 10: the heap at rest); then
// each iteration is one frame, no steering. Counters: the live balls, the batches the list makes, the
// awake bodies and contact points of the last step, the three parts' means in ms and the heap per live ball.
void BM_PlayFramePile(benchmark::State& state) {
  static std::unique_ptr<PlayedGame> game;
  game.reset();
  game = std::make_unique<PlayedGame>(ShowerDef(false), false);
  // The heap with the stage built and its first ball, before the heap of balls.
  const int64_t heapBefore = plk::ProcessStats::HeapInUseKiB();
  const int liveBefore = game->Live();
  const size_t target = static_cast<size_t>(state.range(0));
  for (int i = 0; i < 60 * 90 && game->Balls() < target; ++i) game->Frame();
  for (int64_t i = 0; i < 60 * state.range(1); ++i) game->Frame();  // seconds more to settle
  const int64_t heapGrowth = plk::ProcessStats::HeapInUseKiB() - heapBefore;
  const int liveGrowth = std::max(1, game->Live() - liveBefore);
  double physicsMs = 0, logicMs = 0, buildMs = 0;
  for (auto _ : state) {
    const PlayedGame::Split s = game->Frame();
    physicsMs += s.physics;
    logicMs += s.logic;
    buildMs += s.build;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["balls"] = static_cast<double>(game->Live());
  state.counters["batches"] = static_cast<double>(game->render.stats().batches);
  state.counters["meshItems"] = static_cast<double>(game->render.stats().meshItems);
  state.counters["awake"] = static_cast<double>(game->physics->lastStepStats().awakeBodies);
  state.counters["contacts"] = static_cast<double>(game->physics->lastStepStats().contacts);
  state.counters["physics_ms"] = physicsMs / n;
  state.counters["logic_ms"] = logicMs / n;
  state.counters["build_ms"] = buildMs / n;
  // Everything a live ball adds: its objects, its physics records and its share of the contacts.
  state.counters["heap_kb_per_ball"] = static_cast<double>(heapGrowth) / liveGrowth;
  game.reset();
}
BENCHMARK(BM_PlayFramePile)
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Args({2000, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
