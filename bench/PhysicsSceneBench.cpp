// What the scene-level physics adds to the raw world, per 1/60 s frame on one core: the same
// game-like stage (a tilted board with walls and 120 pegs, a spinning and a sliding obstacle,
// three trigger gates of which one is a wind zone, 2,000 balls dropping from the top and put
// back there when they fall off) built twice:
//   Raw:   bodies and colliders by id on the world, game logic reading its event lists;
//   Scene: scene objects with Rigidbody, SphereCollider and a ball component each, colliders
//          on the stage's children, the stage and obstacles moved by their transforms, the
//          wind read from trigger reactions; the whole scene frame is timed (transform sync,
//          step, pose write-back, reactions, every component's Update).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/BoardScene.h"

using namespace plk;
using namespace plk::testscene;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 90;
constexpr int kPegColumns = 12, kPegRows = 10;
constexpr float kDepth = 0.1f;
const PhysicsMaterial kBoardMaterial{0.4f, 0.2f};
const PhysicsMaterial kBallMaterial{0.3f, 0.3f};
const Vec3 kWind{3, 0, 0};

// The player's steering: to and fro, 15 degrees either way every 2 s.
Quat Steer(int frame) { return Quat::Euler(30, 0, 15.0f * std::sin(float(frame) * kFrame * kPi)); }
// The obstacles' motions in the stage's frame.
Quat Spin(int frame) { return Quat::Euler(0, 0, float(frame) * kFrame * 180.0f); }
Vec3 Slide(int frame) { return {0.2f + 0.2f * std::sin(float(frame) * kFrame * kPi), -0.6f, -0.05f}; }
const Vec3 kSpinnerAt{-0.25f, -0.45f, -0.05f};
Vec3 GateAt(int g) { return {0, 0.55f - float(g) * 0.5f, -0.05f}; }

// Lattice places above the board's top: 16 across, 2 deep, rows 6 cm apart.
Vec3 Slot(int i) {
  int column = i % 16, layer = (i / 16) % 2, row = i / 32;
  return {-0.45f + column * 0.06f + (row % 2) * 0.02f, kHalfHeight + 0.05f + row * 0.06f, -0.03f - layer * 0.055f};
}
// Lost balls come back in the lowest 8 rows of places, in turn, so they never land on each other.
struct Respawner {
  int next = 0;
  Vec3 Take() {
    Vec3 at = Slot(next);
    next = (next + 1) % (32 * 8);
    return at;
  }
};
bool Lost(Vec3 local) { return local.y < -kHalfHeight - 0.3f || local.z < -0.6f || local.z > 0.3f; }

// ---- Raw: the world by ids ----
struct RawScene {
  std::unique_ptr<PhysicsWorld> world = CreatePhysicsWorld(DefaultPhysicsBackend());
  BodyId board, spinner, slider, gates[3];
  std::vector<BodyId> balls;
  std::vector<uint8_t> inWind;
  Respawner respawn;

  explicit RawScene(int count) {
    BoardSpec spec;
    spec.bottomWall = false;
    spec.pegColumns = kPegColumns;
    spec.pegRows = kPegRows;
    board = MakeBoard(*world, spec);
    Pose pose = world->GetPose(board);
    spinner = Kinematic(pose, kSpinnerAt, BoxPart({}, {0.15f, 0.015f, 0.05f}, kBoardMaterial));
    slider = Kinematic(pose, Slide(0), BoxPart({}, {0.08f, 0.02f, 0.05f}, kBoardMaterial));
    for (int g = 0; g < 3; ++g) {
      ColliderDef c = BoxPart({}, {0.25f, 0.03f, 0.05f}, {});
      c.isTrigger = true;
      gates[g] = Kinematic(pose, GateAt(g), c);
    }
    for (int i = 0; i < count; ++i) balls.push_back(SpawnBall(*world, OnBoard(pose, Slot(i)), {}, uint64_t(i)));
    inWind.assign(balls.size(), 0);
  }
  BodyId Kinematic(const Pose& board, Vec3 at, const ColliderDef& c) {
    BodyDef def;
    def.type = BodyType::Kinematic;
    def.pose = {OnBoard(board, at), board.rotation};
    BodyId body = world->CreateBody(def);
    world->CreateCollider(body, c);
    return body;
  }
  void Frame(int frame) {
    Pose pose{{}, Steer(frame)};
    world->SetKinematicTarget(board, pose);
    world->SetKinematicTarget(spinner, {OnBoard(pose, kSpinnerAt), pose.rotation * Spin(frame)});
    world->SetKinematicTarget(slider, {OnBoard(pose, Slide(frame)), pose.rotation});
    for (int g = 0; g < 3; ++g) world->SetKinematicTarget(gates[g], {OnBoard(pose, GateAt(g)), pose.rotation});
    for (size_t i = 0; i < balls.size(); ++i)
      if (inWind[i]) world->AddForce(balls[i], kWind);
    world->Step(kFrame);
    const TriggerEvents& events = world->GetTriggerEvents();
    for (const TriggerEvent& e : events.enter)
      if (e.triggerBody == gates[1]) inWind[e.visitorUser] = 1;
    for (const TriggerEvent& e : events.leave)
      if (e.triggerBody == gates[1]) inWind[e.visitorUser] = 0;
    benchmark::DoNotOptimize(events.stay.size());
    for (BodyId ball : balls) {
      if (!Lost(BoardLocal(pose, world->GetPose(ball).position))) continue;
      world->SetPose(ball, {OnBoard(pose, respawn.Take()), {}});
      world->SetLinearVelocity(ball, {});
      world->SetAngularVelocity(ball, {});
    }
  }
};

// ---- Scene: objects and components ----
struct WindZone : Component {};

struct BenchBall : Component {
  Rigidbody* rb = nullptr;
  Respawner* respawn = nullptr;
  bool inWind = false;
  void OnTriggerEnter(GameObject& other) override {
    if (other.GetComponent<WindZone>()) inWind = true;
  }
  void OnTriggerExit(GameObject& other) override {
    if (other.GetComponent<WindZone>()) inWind = false;
  }
  void Update() override {
    if (inWind) rb->AddForce(kWind);
    // The ball's parent is the stage, so its local position is in the board's frame.
    if (!Lost(gameObject().localPosition())) return;
    gameObject().SetLocalPosition(respawn->Take());
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
  }
};

struct SceneStage {
  Scene scene;
  GameObject* stage;
  GameObject* spinner;
  GameObject* slider;
  Respawner respawn;

  explicit SceneStage(int count) {
    Time::Reset();
    PhysicsSystem::Install(scene);
    stage = scene.CreateObject("stage");
    stage->SetLocalRotation(Steer(0));
    float t = kWallThickness;
    Box({0, 0, kBoardThickness / 2}, {kHalfWidth + t, kHalfHeight + t, kBoardThickness / 2});
    for (float side : {-1.0f, 1.0f}) Box({side * (kHalfWidth + t / 2), 0, -kDepth / 2}, {t / 2, kHalfHeight + t, kDepth / 2});
    Box({0, kHalfHeight + t / 2, -kDepth / 2}, {kHalfWidth, t / 2, kDepth / 2});
    for (int r = 0; r < kPegRows; ++r)
      for (int c = 0; c < kPegColumns; ++c) {
        float stagger = (r % 2) ? 0.5f : 0.0f;
        float x = -kHalfWidth + (c + 0.5f + stagger * 0.5f) * (2 * kHalfWidth / (kPegColumns + 0.5f));
        float y = kHalfHeight * 0.75f - r * (kHalfHeight * 1.4f / (kPegRows - 1));
        GameObject* peg = scene.CreateObject("peg", stage);
        peg->SetLocalPosition({x, y, -kDepth / 2});
        auto* cap = peg->AddComponent<CapsuleCollider>();
        cap->SetDirection(CapsuleAxis::Z);
        cap->SetRadius(0.012f);
        cap->SetHeight(kDepth + 0.024f);
        cap->SetMaterial(kBoardMaterial);
      }
    spinner = Box(kSpinnerAt, {0.15f, 0.015f, 0.05f});
    slider = Box(Slide(0), {0.08f, 0.02f, 0.05f});
    for (int g = 0; g < 3; ++g) {
      GameObject* gate = Box(GateAt(g), {0.25f, 0.03f, 0.05f});
      gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
      if (g == 1) gate->AddComponent<WindZone>();
    }
    for (int i = 0; i < count; ++i) {
      GameObject* o = scene.CreateObject("ball", stage);
      o->SetLocalPosition(Slot(i));
      auto* rb = o->AddComponent<Rigidbody>();
      rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
      auto* sphere = o->AddComponent<SphereCollider>();
      sphere->SetRadius(0.025f);
      sphere->SetMaterial(kBallMaterial);
      auto* ball = o->AddComponent<BenchBall>();
      ball->rb = rb;
      ball->respawn = &respawn;
    }
  }
  // A box collider of full size 2 * half on a child of the stage.
  GameObject* Box(Vec3 at, Vec3 half) {
    GameObject* o = scene.CreateObject("box", stage);
    o->SetLocalPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(half * 2);
    box->SetMaterial(kBoardMaterial);
    return o;
  }
  void Frame(int frame) {
    stage->SetLocalRotation(Steer(frame));
    spinner->SetLocalRotation(Spin(frame));
    slider->SetLocalPosition(Slide(frame));
    scene.Tick(kFrame);
  }
};

template <class Stage>
void Run(benchmark::State& state) {
  Stage stage(int(state.range(0)));
  int frame = 0;
  for (; frame < kWarmupFrames; ++frame) stage.Frame(frame);
  for (auto _ : state) stage.Frame(frame++);
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Both stages side by side, a frame of each in turn, so that the shared machine's load weighs
// on both alike; the counters are the per-frame medians and their ratio.
void Interleaved(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  int count = int(state.range(0));
  RawScene raw(count);
  SceneStage scene(count);
  int frame = 0;
  for (; frame < kWarmupFrames; ++frame) {
    raw.Frame(frame);
    scene.Frame(frame);
  }
  std::vector<double> rawMs, sceneMs;
  for (auto _ : state) {
    auto t0 = Clock::now();
    raw.Frame(frame);
    auto t1 = Clock::now();
    scene.Frame(frame);
    auto t2 = Clock::now();
    ++frame;
    rawMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    sceneMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  double r = Median(rawMs), s = Median(sceneMs);
  state.counters["raw_ms"] = r;
  state.counters["scene_ms"] = s;
  state.counters["ratio"] = s / r;
}

BENCHMARK(Interleaved)->Name("PhysicsScene/Interleaved")->Arg(2000)->Unit(benchmark::kMillisecond)
    ->Iterations(120)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(Run, RawScene)->Name("PhysicsScene/Raw")->Arg(2000)->Unit(benchmark::kMillisecond)
    ->Iterations(120)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(Run, SceneStage)->Name("PhysicsScene/Scene")->Arg(2000)->Unit(benchmark::kMillisecond)
    ->Iterations(120)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
