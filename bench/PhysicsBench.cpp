// Physics cost per 1/60 s frame on this game's scenes, for both engines.
//   Pile: a tilted board with walls, a front cover and 120 pegs, balls of radius 0.025 kept in a
//         dense pile while the board is steered to and fro.
//   Game: the board open at its low end, 120 pegs, two moving kinematic obstacles, three trigger
//         gates (one a wind zone), balls raining onto its face and put back over its upper third
//         when they fall off, with the per-frame game logic that reads the trigger events.
// "Plain" is each engine as it comes (one step per frame, its default solver iterations, no
// sleeping); "Tuned" is the world's defaults.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/BoardScene.h"

using namespace plk;
using namespace plk::testscene;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmupFrames = 90;

// A way of setting up the world: "Plain" is each engine as it comes (one step per frame, its
// default solver iterations and contact margin, no sleeping); "Tuned" is the world's defaults;
// the rest change one thing from Tuned, to show where the time goes.
struct Variant {
  const char* name;
  void (*apply)(WorldDef& def, PhysicsBackend backend);
  bool continuous = true;  // balls ask for continuous collision
};

const Variant kPlain{"Plain", [](WorldDef& d, PhysicsBackend backend) {
                       d.maxSubstep = kFrame;
                       d.maxSubsteps = 1;
                       d.solverIterations = backend == PhysicsBackend::Ode ? 20 : 10;
                       d.contactMargin = 0.02f;
                       d.allowSleep = false;
                     }};
const Variant kTuned{"Tuned", [](WorldDef&, PhysicsBackend) {}};
const Variant kProfile[] = {
    {"Tuned-step1/120", [](WorldDef& d, PhysicsBackend) { d.maxSubstep = 1.0f / 120.0f; }},
    {"Tuned-iter20", [](WorldDef& d, PhysicsBackend) { d.solverIterations = 20; }},
    {"Tuned-iter4", [](WorldDef& d, PhysicsBackend) { d.solverIterations = 4; }},
    {"Tuned-nosleep", [](WorldDef& d, PhysicsBackend) { d.allowSleep = false; }},
    {"Tuned-margin2cm", [](WorldDef& d, PhysicsBackend) { d.contactMargin = 0.02f; }},
    {"Tuned-noCCD", [](WorldDef&, PhysicsBackend) {}, false},
};

// The player's steering: to and fro, 15 degrees either way every 2 s.
Pose Steer(BoardSpec spec, int frame) {
  spec.turnDeg = 15.0f * std::sin(float(frame) * kFrame * kPi);
  return BoardPose(spec);
}

struct PileScene {
  BoardSpec spec;
  BodyId board;
  PileScene(PhysicsWorld& world, int balls, bool continuous) {
    spec.depth = 0.4f;
    spec.cover = true;
    spec.pegColumns = 12;
    spec.pegRows = 10;
    board = MakeBoard(world, spec);
    SpawnPile(world, world.GetPose(board), balls, 0.025f, -kHalfHeight + 0.03f, 7, continuous);
  }
  void Frame(PhysicsWorld& world, int frame) {
    world.SetKinematicTarget(board, Steer(spec, frame));
    world.Step(kFrame);
  }
};

struct GameScene {
  BoardSpec spec;
  BodyId board, spinner, slider;
  BodyId gates[3];
  BodyId windGate;
  std::vector<BodyId> balls;
  std::vector<uint8_t> inWind;

  GameScene(PhysicsWorld& world, int count, bool continuous) {
    spec.bottomWall = false;
    spec.pegColumns = 12;
    spec.pegRows = 10;
    board = MakeBoard(world, spec);
    Pose pose = world.GetPose(board);
    spinner = Obstacle(world, pose, {-0.25f, -0.45f, -0.05f}, {0.15f, 0.015f, 0.05f});
    slider = Obstacle(world, pose, {0.2f, -0.6f, -0.05f}, {0.08f, 0.02f, 0.05f});
    for (int g = 0; g < 3; ++g) {
      BodyDef def;
      def.type = BodyType::Kinematic;
      def.pose = {OnBoard(pose, {0, 0.55f - g * 0.5f, -0.05f}), pose.rotation};
      gates[g] = world.CreateBody(def);
      ColliderDef c;
      c.shape = ShapeType::Box;
      c.halfExtents = {0.25f, 0.03f, 0.05f};
      c.isTrigger = true;
      world.CreateCollider(gates[g], c);
    }
    windGate = gates[1];
    // The first fill: lattice layers over the board's face, the nearer ones between its walls,
    // the rest raining onto it.
    for (int i = 0; i < count; ++i) {
      BallSpec ball;
      ball.continuous = continuous;
      balls.push_back(SpawnBall(world, OnBoard(pose, Slot(i)), ball, uint64_t(i)));
    }
    inWind.assign(balls.size(), 0);
  }

  static BodyId Obstacle(PhysicsWorld& world, const Pose& board, Vec3 at, Vec3 half) {
    BodyDef def;
    def.type = BodyType::Kinematic;
    def.pose = {OnBoard(board, at), board.rotation};
    BodyId body = world.CreateBody(def);
    world.CreateCollider(body, BoxPart({}, half, {0.4f, 0.2f}));
    return body;
  }

  // Lattice places over the board's face: 16 across and 24 down per layer (6 cm apart, inside the
  // walls and below the top wall), layers 6 cm apart out from the face.
  static constexpr int kColumns = 16, kRows = 24;
  static Vec3 Slot(int i) {
    int column = i % kColumns, row = (i / kColumns) % kRows, layer = i / (kColumns * kRows);
    return {-0.45f + column * 0.06f + (row % 2) * 0.02f, kHalfHeight - 0.05f - row * 0.06f, -0.03f - layer * 0.06f};
  }

  // Lost balls come back over the upper third of the face, in front of the walls, in turn among
  // 256 places, so they never land on each other.
  void Respawn(PhysicsWorld& world, BodyId ball, const Pose& board) {
    int column = nextSlot % kColumns, row = (nextSlot / kColumns) % 8, layer = 2 + nextSlot / (kColumns * 8);
    Vec3 at{-0.45f + column * 0.06f + (row % 2) * 0.02f, kHalfHeight - 0.05f - row * 0.06f, -0.03f - layer * 0.06f};
    world.SetPose(ball, {OnBoard(board, at), {}});
    nextSlot = (nextSlot + 1) % (kColumns * 8 * 2);
    world.SetLinearVelocity(ball, {});
    world.SetAngularVelocity(ball, {});
  }
  int nextSlot = 0;

  void Frame(PhysicsWorld& world, int frame) {
    Pose pose = Steer(spec, frame);
    world.SetKinematicTarget(board, pose);
    float t = float(frame) * kFrame;
    // The movers sit on the stage: their targets are their stage poses turned with it.
    Quat spin = pose.rotation * Quat::Euler(0, 0, t * 180.0f);
    world.SetKinematicTarget(spinner, {OnBoard(pose, {-0.25f, -0.45f, -0.05f}), spin});
    world.SetKinematicTarget(slider, {OnBoard(pose, {0.2f + 0.2f * std::sin(t * kPi), -0.6f, -0.05f}), pose.rotation});
    for (int g = 0; g < 3; ++g)
      world.SetKinematicTarget(gates[g], {OnBoard(pose, {0, 0.55f - g * 0.5f, -0.05f}), pose.rotation});
    for (size_t i = 0; i < balls.size(); ++i)
      if (inWind[i]) world.AddForce(balls[i], {3, 0, 0});
    world.Step(kFrame);
    // Game logic: gates count balls, the wind zone pushes while a ball is in it, lost balls
    // come back at the top.
    const TriggerEvents& events = world.GetTriggerEvents();
    for (const TriggerEvent& e : events.enter)
      if (e.triggerBody == windGate) inWind[e.visitorUser] = 1;
    for (const TriggerEvent& e : events.leave)
      if (e.triggerBody == windGate) inWind[e.visitorUser] = 0;
    benchmark::DoNotOptimize(events.stay.size());
    for (BodyId ball : balls) {
      Vec3 local = BoardLocal(pose, world.GetPose(ball).position);
      if (local.y < -kHalfHeight - 0.3f || local.z < -1.5f || local.z > 0.3f) Respawn(world, ball, pose);
    }
  }
};

// Where the balls are at the end of a run: on the board's face (within its outline and its walls'
// depth), over it (still falling onto it), or elsewhere (past its open low end).
struct Whereabouts {
  int onFace = 0, overFace = 0;
};
template <class Scene>
Whereabouts Where(PhysicsWorld& world, const Scene& scene) {
  Whereabouts w;
  if constexpr (requires { scene.balls; }) {
    const Pose pose = world.GetPose(scene.board);
    for (BodyId ball : scene.balls) {
      Vec3 local = BoardLocal(pose, world.GetPose(ball).position);
      if (std::abs(local.x) >= kHalfWidth || std::abs(local.y) >= kHalfHeight || local.z >= 0) continue;
      ++(local.z > -scene.spec.depth - 0.03f ? w.onFace : w.overFace);
    }
  }
  return w;
}

template <class Scene>
void Run(benchmark::State& state, PhysicsBackend backend, const Variant& variant) {
  int count = int(state.range(0));
  WorldDef def;
  variant.apply(def, backend);
  auto world = CreatePhysicsWorld(backend, def);
  Scene scene(*world, count, variant.continuous);
  int frame = 0;
  for (; frame < kWarmupFrames; ++frame) scene.Frame(*world, frame);
  StepStats sum;
  for (auto _ : state) {
    scene.Frame(*world, frame++);
    const StepStats& s = world->LastStepStats();
    sum.substeps += s.substeps;
    sum.awakeBodies += s.awakeBodies;
    sum.contacts += s.contacts;
    sum.carrySeconds += s.carrySeconds;
    sum.collideSeconds += s.collideSeconds;
    sum.solveSeconds += s.solveSeconds;
    sum.triggerSeconds += s.triggerSeconds;
  }
  double frames = double(state.iterations());
  state.counters["substeps"] = sum.substeps / frames;
  state.counters["awake"] = sum.awakeBodies / frames;
  state.counters["contacts"] = sum.contacts / frames;
  state.counters["carry_ms"] = 1e3 * sum.carrySeconds / frames;
  state.counters["collide_ms"] = 1e3 * sum.collideSeconds / frames;
  state.counters["solve_ms"] = 1e3 * sum.solveSeconds / frames;
  state.counters["trigger_ms"] = 1e3 * sum.triggerSeconds / frames;
  const Whereabouts w = Where(*world, scene);
  state.counters["on_face"] = w.onFace;
  state.counters["over_face"] = w.overFace;
}

// Frames timed per repetition: fewer for the big counts and the one-change variants, whose
// slowest runs take a second a frame.
template <class Scene>
void Register(const char* scene, const Variant& variant, std::initializer_list<int> counts, int frames) {
  for (PhysicsBackend backend : {PhysicsBackend::Ode, PhysicsBackend::Bullet}) {
    for (int n : counts) {
      // Bullet's plain set-up takes seconds a frame from 4,000 balls: not worth a curve point.
      if (backend == PhysicsBackend::Bullet && &variant == &kPlain && n >= 4000) continue;
      std::string name = std::string(scene) + "/" + PhysicsBackendName(backend) + "/" + variant.name;
      auto* b = benchmark::RegisterBenchmark(name.c_str(), [backend, &variant](benchmark::State& state) {
        Run<Scene>(state, backend, variant);
      });
      b->Arg(n)->Iterations(n >= 4000 ? frames / 4 : frames)->Repetitions(n >= 4000 ? 1 : 3);
      b->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
    }
  }
}

const bool kRegistered = [] {
  Register<PileScene>("Pile", kPlain, {2000}, 120);
  Register<PileScene>("Pile", kTuned, {2000}, 120);
  for (const Variant& v : kProfile) Register<PileScene>("Pile", v, {2000}, 60);
  Register<GameScene>("Game", kPlain, {250, 500, 1000, 2000, 4000, 8000}, 120);
  Register<GameScene>("Game", kTuned, {250, 500, 1000, 2000, 4000, 8000}, 120);
  for (const Variant& v : kProfile) Register<GameScene>("Game", v, {2000}, 60);
  return true;
}();

}  // namespace
