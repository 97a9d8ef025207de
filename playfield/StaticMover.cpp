/*
 * Chooses an obstacle's motion by looking its myType up in small tables, so the name has to be set
 * before Awake runs. Awake records the start position, then starts either an endless swing or the
 * first lap of a repeating path. Update adds the per-frame turn of the spinning types, and
 * LateUpdate pins the free spinners to the position Awake stored. The tables share no name, so a
 * type gets one kind of motion.
 */
#include "playfield/StaticMover.h"

#include <array>

#include "common/TweenOpts.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/physics/Rigidbody.h"

namespace {
using plk::Ease;
using plk::TweenOptions;

constexpr int kEndless = -1;

TweenOptions After(double seconds) {
  TweenOptions o;
  o.delay = seconds;
  return o;
}

// Endless ping-pong motions started once, at activation.
struct SwingRow {
  const char* type;
  enum { Rotate, LocalX, LocalZBy } kind;
  float to;  // y angle, local x, or the change of local z
  double time;
  Ease ease;
  bool randomStart;  // a random delay in [0, 2] s, so neighbours start out of step
};
constexpr std::array<SwingRow, 7> kSwings{{
    {"1c", SwingRow::Rotate, 24.2f, 1, Ease::Linear, false},
    {"11b", SwingRow::Rotate, 30, 1, Ease::Linear, false},
    {"boss7a", SwingRow::Rotate, 360, 5, Ease::InOutQuad, false},
    {"15b", SwingRow::Rotate, 180, 5, Ease::InOutQuad, false},
    {"12c", SwingRow::LocalX, 0.47f, 2, Ease::Linear, false},
    {"boss2", SwingRow::LocalX, 0.429f, 2, Ease::Linear, false},
    {"boss4", SwingRow::LocalZBy, -0.13f, 1, Ease::InOutCirc, true},
}};

// Spun a little every frame.
struct SpinRow {
  const char* type;
  // Not scaled by elapsed time: at 60 frames a second, 3 turns the object 180 degrees a second.
  float degreesPerFrame;
};
constexpr std::array<SpinRow, 3> kSpins{{{"2c", 3}, {"4c", 0.4f}, {"17a", 0.4f}}};

// Turn freely when knocked, but stay in place and upright.
constexpr std::array<const char*, 2> kFreeSpinners{"boss7", "boss8"};

// Laps that schedule themselves.
constexpr std::array<const char*, 4> kLaps{"14b0", "14b1", "boss10", "3c"};

template <class Rows, class Pred>
auto Find(const Rows& rows, Pred match) -> decltype(&rows[0]) {
  for (const auto& r : rows)
    if (match(r)) return &r;
  return nullptr;
}

bool NamesFreeSpinner(const std::string& type) {
  return Find(kFreeSpinners, [&](const char* t) { return type == t; }) != nullptr;
}
}  // namespace

bool StaticMover::IsFreeSpinner(const std::string& type) { return NamesFreeSpinner(type); }

// Covers the names that Awake, Update and LateUpdate act on. A new lap needs both an entry in
// kLaps and a branch in Awake.
bool StaticMover::IsKnownType(const std::string& type) {
  return Find(kSwings, [&](const SwingRow& r) { return type == r.type; }) ||
         Find(kSpins, [&](const SpinRow& r) { return type == r.type; }) || IsFreeSpinner(type) ||
         Find(kLaps, [&](const char* t) { return type == t; });
}

void StaticMover::Awake() {
  plk::GameObject* o = &gameObject();
  startPos = o->localPosition();
  if (const SwingRow* row = Find(kSwings, [&](const SwingRow& r) { return myType == r.type; })) {
    TweenOptions opt = TweenOpts::PingPong(kEndless, row->ease);
    if (row->randomStart) opt.delay = plk::Random::Range(0.0f, 2.0f);
    switch (row->kind) {
      case SwingRow::Rotate: plk::Tween::RotateLocal(o, {0, row->to, 0}, row->time, opt); break;
      case SwingRow::LocalX: plk::Tween::MoveLocalAxis(o, 0, row->to, row->time, opt); break;
      // The one swing whose target is relative: from a start z of 0.5, boss4 heads for 0.37.
      case SwingRow::LocalZBy: plk::Tween::MoveLocalAxis(o, 2, startPos.z + row->to, row->time, opt); break;
    }
    return;
  }
  if (myType == "14b0") Loop14b0();
  else if (myType == "14b1") Loop14b1();
  else if (myType == "boss10") Boss10Mover();
  else if (myType == "3c") MoveRepeaterA();
}

void StaticMover::Update() {
  if (const SpinRow* row = Find(kSpins, [&](const SpinRow& r) { return myType == r.type; })) {
    plk::GameObject& o = gameObject();
    o.SetLocalEulerAngles({0, o.localEulerAngles().y + row->degreesPerFrame, 0});
  }
}

void StaticMover::LateUpdate() {
  if (!IsFreeSpinner(myType)) return;
  plk::GameObject& o = gameObject();
  o.SetLocalEulerAngles({0, o.localEulerAngles().y, 0});
  o.SetLocalPosition(startPos);
  // The body keeps only its spin about the object's own vertical, so the reset never fights it.
  if (rigid && !rigid->isKinematic()) {
    // The rotated unit y axis has length 1, so the dot product is the spin about it: with up at
    // (0, 1, 0), a spin of (1, 2, 0) is cut to (0, 2, 0).
    plk::Vec3 up = o.rotation() * plk::Vec3{0, 1, 0};
    rigid->SetVelocity({0, 0, 0});
    rigid->SetAngularVelocity(up * plk::Dot(rigid->angularVelocity(), up));
  }
}

// Starts a 0.5 s move at once and calls itself again 2 s later; Loop14b1 is the same lap mirrored
// in x.
void StaticMover::Loop14b0() {
  plk::Tween::MoveLocalAxis(&gameObject(), 0, -0.164f, 0.5, TweenOpts::PingPong(1));
  Invoke("Loop14b0", 2, [this] { Loop14b0(); });
}

void StaticMover::Loop14b1() {
  plk::Tween::MoveLocalAxis(&gameObject(), 0, 0.164f, 0.5, TweenOpts::PingPong(1));
  Invoke("Loop14b1", 2, [this] { Loop14b1(); });
}

// Four legs of 2.5 s, each delayed until the one before has ended, alternate between x and z. The
// lap restarts at 10 s, 4 times 2.5, so a new leg time needs new delays and a new Invoke time.
void StaticMover::Boss10Mover() {
  plk::GameObject* o = &gameObject();
  plk::Tween::MoveLocalAxis(o, 0, 0.505f, 2.5);
  plk::Tween::MoveLocalAxis(o, 2, -0.535f, 2.5, After(2.5));
  plk::Tween::MoveLocalAxis(o, 0, -0.441f, 2.5, After(5));
  plk::Tween::MoveLocalAxis(o, 2, 0.439f, 2.5, After(7.5));
  Invoke("Boss10Mover", 10, [this] { Boss10Mover(); });
}

// In each lap z reaches 0.542 at 0.5 s, waits until 1 s, reaches 0.764 at 1.5 s and rests until
// the next lap at 2.5 s.
void StaticMover::MoveRepeaterA() {
  plk::GameObject* o = &gameObject();
  plk::Tween::MoveLocalAxis(o, 2, 0.542f, 0.5);
  plk::Tween::MoveLocalAxis(o, 2, 0.764f, 0.5, After(1));
  Invoke("MoveRepeaterA", 2.5, [this] { MoveRepeaterA(); });
}
