#include "playfield/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/CoreApi.h"
#include "common/CoreTuning.h"
#include "common/PopupBackdrop.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Input.h"
#include "playfield/Ball.h"
#include "playfield/Doubler.h"
#include "playfield/Key.h"
#include "playfield/LockZone.h"
#include "playfield/Teleporter.h"
#include "playfield/TouchLayer.h"
#include "playfield/World.h"

namespace {

constexpr float kRefW = 1080, kRefH = 1920;
constexpr float kPressX = 540, kPressY = 1300;  // reference units, top-left origin: the board
constexpr float kGain = 110.0f;                 // degrees of tilt per stage unit off target
constexpr float kDamping = 26.0f;               // degrees per stage unit/s of sideways drift
constexpr float kLookAhead = 0.75f;             // stage units below the cloud a gate is planned for
constexpr float kPassedMargin = 0.03f;          // a gate this close above the cloud is behind it
constexpr float kSettleTilt = 6.0f;             // degrees: balls in a dish roll to its middle
constexpr double kStuckAfter = 1.2;             // s without the cloud coming down: rock the board
constexpr double kRockPeriod = 0.5;             // s per lean while rocking
constexpr float kOnBoardY = -0.09f;             // stage y: balls above it still roll on the board
constexpr float kKeyValue = 4.0f;               // a key, against a gate's multiplier
constexpr int kPressTakenWithin = 2;            // frames for the board to take a press
constexpr float kChainGap = 0.06f;              // stage units: a gate this far below another follows it

struct State {
  bool enabled = false;
  bool held = false;
  int heldFrames = 0;                   // frames since the press
  float startDown = 0, startAngle = 0;  // the press's pointer x (reference) and stage z angle
  bool haveLast = false;
  float lastX = 0, lastZ = 0;
  float bestZ = 0;         // the lowest the cloud has come since it last made progress
  double sinceProgress = 0;  // seconds
  // The stage's pieces, found once per stage: its hierarchy also holds every ball.
  plk::Handle<World> piecesOf;
  std::vector<plk::Handle<Doubler>> gates;
  std::vector<plk::Handle<Teleporter>> portals;
  std::vector<plk::Handle<LockZone>> locks;
  std::vector<plk::Handle<Key>> keys;
  // The leading entries of the controller's balls that are scored or gone (both for good): the
  // cloud is summed after them, so a stage that has made thousands is not walked every frame.
  size_t settled = 0;
  plk::ObjectId settledLast;  // the entry before the cursor: a new list starts again
};
State state;

template <class T>
void Find(const plk::GameObject& stage, std::vector<plk::Handle<T>>& out) {
  std::vector<T*> found;
  stage.GetComponentsInChildren<T>(found, true);
  out.assign(found.begin(), found.end());
}

// Each live, active piece of a list.
template <class T, class Fn>
void ForEachActive(const std::vector<plk::Handle<T>>& list, Fn&& fn) {
  for (const plk::Handle<T>& h : list)
    if (T* t = h.Get(); t && t->gameObject().activeInHierarchy()) fn(*t);
}

plk::Vec2 ToScreen(float refX, float refYDown) {
  float w = static_cast<float>(plk::Input::screenWidth()), h = static_cast<float>(plk::Input::screenHeight());
  return {refX * w / kRefW, h - refYDown * h / kRefH};
}

float SignedZ(const plk::GameObject& stage) {
  float z = stage.localEulerAngles().z;
  return z > TouchLayer::kWrapAbove ? z - 360.0f : z;
}

// The first entry of `balls` that may still be in play.
size_t FirstUnsettled(const std::vector<plk::Handle<Ball>>& balls) {
  if (state.settled > balls.size() || (state.settled > 0 && !(balls[state.settled - 1].Id() == state.settledLast)))
    state.settled = 0;
  while (state.settled < balls.size()) {
    const Ball* b = balls[state.settled].Get();
    if (b && !b->scored) break;  // a lost ball may come back from a lock
    state.settledLast = balls[state.settled].Id();
    ++state.settled;
  }
  return state.settled;
}

void LetGo() {
  if (!state.held) return;
  plk::Vec2 p = plk::Input::mousePosition();
  plk::Input::PointerUp(p.x, p.y);
  state.held = false;
}

struct Target {
  float x = 0, z = 0, halfWidth = 0.05f, value = 0;
};

plk::Vec3 Local(const plk::GameObject& stage, const plk::GameObject& o) {
  return stage.InverseTransformPoint(o.position());
}

// How much of a target the cloud can still reach: 1 straight below, 0 beyond the sideways
// distance the tilt can make up over the depth left.
float Reach(float dx, float dz) {
  float reach = 0.12f + 1.1f * dz;
  return std::max(0.0f, 1.0f - std::max(0.0f, std::fabs(dx) - 0.03f) / reach);
}

// The x to lead the cloud to: the best target below it, weighed by value and reach.
float ChooseX(const plk::GameObject& stage, World& world, float cx, float cz, int live) {
  if (state.piecesOf.Get() != &world) {
    state.piecesOf = &world;
    Find(stage, state.gates);
    Find(stage, state.portals);
    Find(stage, state.locks);
    Find(stage, state.keys);
  }
  std::vector<Target> gates;
  ForEachActive(state.gates, [&](const Doubler& d) {
    plk::Vec3 p = Local(stage, d.gameObject());
    gates.push_back({p.x, p.z, 0.05f, static_cast<float>(d.doubleAmt)});
  });
  std::vector<AutoPlayer::GateSpot> spots;
  for (const Target& g : gates) spots.push_back({g.x, g.z, g.value});
  const std::vector<float> line = AutoPlayer::LineValues(spots);
  std::vector<Target> targets = gates;
  for (size_t i = 0; i < targets.size(); ++i) targets[i].value = line[i];
  // A portal is worth the best gate between its exit and its entrance that the ball would
  // otherwise miss.
  ForEachActive(state.portals, [&](const Teleporter& t) {
    if (!t.isIn || !t.outTeleport) return;
    plk::Vec3 in = Local(stage, t.gameObject()), out = Local(stage, t.outTeleport->gameObject());
    float best = 0;
    for (const Target& g : gates)
      if (g.z < out.z && (g.z > in.z || out.z < in.z)) best = std::max(best, g.value);
    if (out.z < in.z) best = std::max(best, 1.5f);  // a shortcut past what stands below
    if (best > 0) targets.push_back({in.x, in.z, 0.04f, best});
  });
  // A shown key opens chests later: worth more than any gate.
  ForEachActive(state.keys, [&](const Key& k) {
    if (k.isCollected) return;
    plk::Vec3 p = Local(stage, k.gameObject());
    targets.push_back({p.x, p.z, 0.05f, kKeyValue});
  });
  // A lock opens for the balls it holds; worth aiming for only with enough balls to open it.
  ForEachActive(state.locks, [&](const LockZone& l) {
    if (l.hasExploded || live < l.lockCurrentLeft) return;
    plk::Vec3 p = Local(stage, l.gameObject());
    targets.push_back({p.x, p.z, 0.05f, 1.6f});
  });

  float bestScore = 0, x = 0, z = -100;
  bool found = false;
  for (const Target& t : targets) {
    float dz = cz - t.z;
    if (dz < kPassedMargin || dz > kLookAhead) continue;
    float score = t.value * Reach(cx - t.x, dz) / (1.0f + 0.6f * dz);
    if (score > bestScore) bestScore = score, x = t.x, z = t.z, found = true;
  }
  if (!found) {
    const plk::GameObject* goal =
        world.CompleteDish && world.CompleteDish->activeSelf() ? world.CompleteDish : world.LevelFunnel;
    x = goal ? Local(stage, *goal).x : 0.0f;
  }
  // Steer round a lock the cloud cannot open on the way: it would swallow the balls.
  ForEachActive(state.locks, [&](const LockZone& l) {
    if (l.hasExploded || live >= l.lockCurrentLeft) return;
    plk::Vec3 p = Local(stage, l.gameObject());
    if (p.z > cz || p.z < z) return;
    const plk::BoxCollider* box = l.gameObject().GetComponent<plk::BoxCollider>();
    float half = (box ? box->size().x * 0.5f : 0.15f) + 0.06f;
    if (std::fabs(x - p.x) < half) x = cx < p.x ? p.x - half : p.x + half;
  });
  return x;
}

}  // namespace

std::vector<float> AutoPlayer::LineValues(const std::vector<GateSpot>& gates) {
  // Lowest first, so that every gate below one is valued before it.
  std::vector<size_t> order(gates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return gates[a].z < gates[b].z; });
  std::vector<float> line(gates.size(), 0.0f);
  for (size_t k = 0; k < order.size(); ++k) {
    const GateSpot& g = gates[order[k]];
    float below = 1.0f;
    for (size_t m = 0; m < k; ++m) {
      const GateSpot& under = gates[order[m]];
      float dz = g.z - under.z;
      if (dz < kChainGap) continue;
      below = std::max(below, 1.0f + (line[order[m]] - 1.0f) * Reach(g.x - under.x, dz));
    }
    line[order[k]] = g.value * below;
  }
  return line;
}

void AutoPlayer::SetEnabled(bool on) {
  if (!on) LetGo();
  state.enabled = on;
}

bool AutoPlayer::enabled() { return state.enabled; }

void AutoPlayer::Release() { LetGo(); }

void AutoPlayer::Reset() { state = {}; }

void AutoPlayer::Frame() {
  if (!state.enabled) return;
  CoreApi* core = gv::core;
  World* world = core ? core->world.Get() : nullptr;
  // A player keeps off the dim layer of a popup, and lifts a finger the board did not take (it
  // was pressed while the board was off) to press again.
  const bool pressNotTaken = state.held && ++state.heldFrames > kPressTakenWithin && core &&
                             core->touchLayer && !core->touchLayer->isDown;
  bool blocked = !world || gv::levelTransition || gv::levelDone ||
                 core->OutOfBallsShown() || PopupBackdrop::AnyShown() ||
                 pressNotTaken;
  // The live cloud in the stage's space.
  // The balls still on the board steer; once none are, those in the funnel or dish do.
  float sx = 0, sz = 0, gx = 0, gz = 0;
  int live = 0, inGoal = 0;
  if (!blocked) {
    const std::vector<plk::Handle<Ball>>& balls = core->balls;
    for (size_t i = FirstUnsettled(balls); i < balls.size(); ++i) {
      const Ball* b = balls[i].Get();
      if (!b || b->scored || b->lost || !b->gameObject().activeInHierarchy()) continue;
      plk::Vec3 p = b->gameObject().localPosition();
      if (p.y > kOnBoardY)
        sx += p.x, sz += p.z, ++live;
      else
        gx += p.x, gz += p.z, ++inGoal;
    }
  }
  bool settling = live == 0 && inGoal > 0;
  if (settling) sx = gx, sz = gz, live = inGoal;
  if (blocked || live == 0) {
    LetGo();
    state.haveLast = false;
    return;
  }
  plk::GameObject& stage = world->gameObject();
  float cx = sx / static_cast<float>(live), cz = sz / static_cast<float>(live);
  float dt = std::max(1e-3f, plk::Time::deltaTime());
  float vx = state.haveLast ? (cx - state.lastX) / dt : 0.0f;
  // A split adds balls at the gate: the centroid jumps, which is no drift.
  if (std::fabs(vx) > 3.0f) vx = 0;
  if (!state.haveLast || cz < state.bestZ - 0.02f) state.bestZ = cz, state.sinceProgress = 0;
  state.sinceProgress += dt;
  state.lastX = cx, state.lastZ = cz, state.haveLast = true;

  float limit = CoreTuning::Get().rotation_max;
  float tx = ChooseX(stage, *world, cx, cz, live);
  float angle = std::clamp(kGain * (cx - tx) + kDamping * vx, -limit, limit);
  if (settling) angle = std::clamp(angle, -kSettleTilt, kSettleTilt);
  // Balls held against something: rock the board both ways, as a player shakes them loose.
  if (state.sinceProgress > kStuckAfter) {
    bool left = std::fmod(state.sinceProgress - kStuckAfter, 2 * kRockPeriod) < kRockPeriod;
    angle = (left ? 1.0f : -1.0f) * limit;
    if (state.sinceProgress > kStuckAfter + 4 * kRockPeriod) state.sinceProgress = 0, state.bestZ = cz;
  }

  if (!state.held) {
    plk::Vec2 p = ToScreen(kPressX, kPressY);
    plk::Input::PointerDown(p.x, p.y);
    state.held = true;
    state.heldFrames = 0;
    state.startDown = kPressX;
    state.startAngle = SignedZ(stage);
    return;  // the touch layer anchors the drag on this frame's position
  }
  // The touch layer tilts to startAngle + kDegreesPerUnit * (startDown - pointer x).
  float refX = state.startDown - (angle - state.startAngle) / TouchLayer::kDegreesPerUnit;
  plk::Vec2 p = ToScreen(refX, kPressY);
  plk::Input::PointerMove(p.x, p.y);
}
