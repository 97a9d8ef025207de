/*
 * Runs timed changes of objects and values from one shared list. Each public tween call packs two
 * closures, one that reads the start value and one that writes the blend for a given progress, and
 * Add files them with the clock they follow. Update waits out the delay, captures the start, lets
 * LegParam and Evaluate turn elapsed time into eased progress, and applies it. Ended or cancelled
 * entries are only marked dead until Update's closing sweep, because callbacks may add or cancel
 * tweens during the walk.
 */
#include "platform/Tween.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace plk {

namespace {

// Four parabolas of equal curvature that meet at 1, at t = 1/2.75, 2/2.75 and 2.5/2.75; the added
// constants are the low points of the rebounds. At t = 0.5 the second arc gives 0.015625 + 0.75 =
// 0.765625.
float BounceOut(float t) {
  const float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
  if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

struct Rec {
  TweenId id;
  ObjectId owner;
  double created;
  double duration;
  TweenOptions opt;
  std::function<void()> capture;     // reads the start value when the delay has passed
  std::function<void(float)> apply;  // 0 is the start value, 1 the target
  bool started = false;
  double startTime = 0;
  Clock clock = Clock::Game;
  bool completePending = false;
  bool dead = false;
};

struct Tweens {
  std::vector<Rec> list;
  TweenId next = 1;
};
Tweens& T() {
  static Tweens t;
  return t;
}

// Marks the tween dead before calling out, so IsTweening no longer counts it inside the callback.
// The callback is copied because it may add a tween, which can move the list and leave `r`
// dangling.
void Finish(Rec& r) {
  r.dead = true;
  if (r.opt.onComplete) {
    auto done = r.opt.onComplete;
    done();
  }
}

// The unscaled option wins over the object's clock, and a tween without an object otherwise runs
// on the game clock. A negative time counts as zero. With no time and no delay the target is
// applied before returning, but the completion waits for Update, so the caller has the id by then.
TweenId Add(GameObject* o, double time, TweenOptions opt, std::function<void()> capture,
            std::function<void(float)> apply) {
  const Clock clock = opt.unscaled ? Clock::Unscaled : o ? o->clock() : Clock::Game;
  Rec r{T().next++, o ? o->Id() : ObjectId{}, Time::Now(clock), time < 0 ? 0 : time, std::move(opt),
        std::move(capture), std::move(apply)};
  r.clock = clock;
  if (r.duration <= 0 && r.opt.delay <= 0) {
    r.capture();
    r.apply(1.0f);
    r.started = true;
    r.completePending = true;
  }
  TweenId id = r.id;
  T().list.push_back(std::move(r));
  return id;
}

// Turns elapsed seconds into eased progress; needs a duration above zero, which Update checks.
// With a duration of 0.5 and pingPong 1 there are two legs: at 0.7 s leg 1 is 0.4 through and runs
// backwards, giving Evaluate(ease, 0.6); at 1.0 s it is done, back at the start value.
float LegParam(const Rec& r, double elapsed, bool* done) {
  double d = r.duration;
  const TweenOptions& o = r.opt;
  if (o.pingPong != 0) {
    double legs = o.pingPong < 0 ? INFINITY : 2.0 * o.pingPong;
    double leg = std::floor(elapsed / d);
    if (leg >= legs) {
      *done = true;
      return 0.0f;
    }
    float t = static_cast<float>((elapsed - leg * d) / d);
    int li = static_cast<int>(std::fmod(leg, 2.0));
    return li == 0 ? Evaluate(o.ease, t) : Evaluate(o.ease, 1.0f - t);
  }
  // `repeat` counts the extra runs: 2 means three runs, so with a duration of 0.5 the tween ends
  // at 1.5 s, and 1.2 s is 0.4 of the way through the last run.
  double runs = o.repeat < 0 ? INFINITY : 1.0 + o.repeat;
  double run = std::floor(elapsed / d);
  if (run >= runs) {
    *done = true;
    return o.ease == Ease::Punch ? 0.0f : 1.0f;  // a punch ends back where it started
  }
  return Evaluate(o.ease, static_cast<float>((elapsed - run * d) / d));
}

}  // namespace

float Evaluate(Ease e, float t) {
  t = Clamp01(t);
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
  const float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // The power never reaches zero: at t = 0 it would give 2^-10, about 0.001, so the end point is
    // returned exactly. The other exponential curves treat their ends likewise.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::Punch: return std::sin(t * kPi);
  }
  return t;
}

bool EaseFromName(const char* name, Ease* out) {
  static const struct { const char* n; Ease e; } kNames[] = {
      {"linear", Ease::Linear}, {"inQuad", Ease::InQuad}, {"outQuad", Ease::OutQuad},
      {"inOutQuad", Ease::InOutQuad}, {"inCubic", Ease::InCubic}, {"outCubic", Ease::OutCubic},
      {"inOutCubic", Ease::InOutCubic}, {"inQuart", Ease::InQuart}, {"outQuart", Ease::OutQuart},
      {"inOutQuart", Ease::InOutQuart}, {"inSine", Ease::InSine}, {"outSine", Ease::OutSine},
      {"inOutSine", Ease::InOutSine}, {"inExpo", Ease::InExpo}, {"outExpo", Ease::OutExpo},
      {"inOutExpo", Ease::InOutExpo}, {"inCirc", Ease::InCirc}, {"outCirc", Ease::OutCirc},
      {"inOutCirc", Ease::InOutCirc}, {"inBack", Ease::InBack}, {"outBack", Ease::OutBack},
      {"inOutBack", Ease::InOutBack}, {"inBounce", Ease::InBounce}, {"outBounce", Ease::OutBounce},
      {"inOutBounce", Ease::InOutBounce}, {"inElastic", Ease::InElastic}, {"outElastic", Ease::OutElastic},
      {"inOutElastic", Ease::InOutElastic}, {"punch", Ease::Punch}};
  std::string s = name;
  // "easeOutBack" loses its prefix and becomes "outBack". A bare "ease" is kept whole and finds no
  // match. Matching is case sensitive, so "OutBack" without the prefix fails; a failed lookup
  // leaves *out as it was.
  if (s.rfind("ease", 0) == 0 && s.size() > 4) {
    s = s.substr(4);
    s[0] = static_cast<char>(std::tolower(s[0]));
  }
  for (auto& k : kNames)
    if (s == k.n) {
      *out = k.e;
      return true;
    }
  return false;
}

TweenId Tween::Move(GameObject* o, const Vec3& to, double time, TweenOptions opt) {
  // Shared because the two closures are separate objects: the first stores the start here and the
  // second reads it on every step. The start is read once the delay has passed, so the motion
  // begins from wherever the object is then. The other object tweens follow this pattern.
  auto from = std::make_shared<Vec3>();
  Handle<GameObject> h(o);
  return Add(o, time, std::move(opt), [h, from] { if (h) *from = h->position(); },
             [h, from, to](float p) { if (h) h->SetPosition(Lerp(*from, to, p)); });
}

TweenId Tween::MoveLocal(GameObject* o, const Vec3& to, double time, TweenOptions opt) {
  auto from = std::make_shared<Vec3>();
  Handle<GameObject> h(o);
  return Add(o, time, std::move(opt), [h, from] { if (h) *from = h->localPosition(); },
             [h, from, to](float p) { if (h) h->SetLocalPosition(Lerp(*from, to, p)); });
}

namespace {
float& Axis(Vec3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }
}  // namespace

TweenId Tween::MoveAxis(GameObject* o, int axis, float to, double time, TweenOptions opt) {
  auto from = std::make_shared<float>();
  Handle<GameObject> h(o);
  return Add(o, time, std::move(opt), [h, from, axis] { if (h) { Vec3 p = h->position(); *from = Axis(p, axis); } },
             [h, from, to, axis](float p) {
               if (!h) return;
               // The position is read afresh on each step and just one component replaced, so an x
               // tween and a y tween can move the same object together.
               Vec3 v = h->position();
               Axis(v, axis) = Lerp(*from, to, p);
               h->SetPosition(v);
             });
}

TweenId Tween::MoveLocalAxis(GameObject* o, int axis, float to, double time, TweenOptions opt) {
  auto from = std::make_shared<float>();
  Handle<GameObject> h(o);
  return Add(o, time, std::move(opt),
             [h, from, axis] { if (h) { Vec3 p = h->localPosition(); *from = Axis(p, axis); } },
             [h, from, to, axis](float p) {
               if (!h) return;
               Vec3 v = h->localPosition();
               Axis(v, axis) = Lerp(*from, to, p);
               h->SetLocalPosition(v);
             });
}

TweenId Tween::Rotate(GameObject* o, const Vec3& to, double time, TweenOptions opt) {
  auto from = std::make_shared<Vec3>();
  Handle<GameObject> h(o);
  return Add(o, time, std::move(opt), [h, from] { if (h) *from = h->eulerAngles(); },
             [h, from, to](float p) { if (h) h->SetEulerAngles(Lerp(*from, to, p)); });
}

TweenId Tween::RotateLocal(GameObject* o, const Vec3& to, double time, TweenOptions opt) {
  auto from = std::make_shared<Vec3>();
  Handle<GameObject> h(o);
  return Add(o, time, std::move(opt), [h, from] { if (h) *from = h->localEulerAngles(); },
             [h, from, to](float p) { if (h) h->SetLocalEulerAngles(Lerp(*from, to, p)); });
}

TweenId Tween::RotateAroundLocal(GameObject* o, const Vec3& axis, float degrees, double time, TweenOptions opt) {
  auto from = std::make_shared<Quat>();
  Handle<GameObject> h(o);
  return Add(o, time, std::move(opt), [h, from] { if (h) *from = h->localRotation(); },
             [h, from, axis, degrees](float p) {
               // Built from the captured start each time, so rounding does not pile up. Scaling
               // the angle allows more than one turn: 720 degrees at progress 0.25 is half a turn
               // from the start.
               if (h) h->SetLocalRotation(*from * Quat::AxisAngle(axis, degrees * p));
             });
}

TweenId Tween::Scale(GameObject* o, const Vec3& to, double time, TweenOptions opt) {
  auto from = std::make_shared<Vec3>();
  Handle<GameObject> h(o);
  return Add(o, time, std::move(opt), [h, from] { if (h) *from = h->localScale(); },
             [h, from, to](float p) { if (h) h->SetLocalScale(Lerp(*from, to, p)); });
}

TweenId Tween::Value(GameObject* owner, float from, float to, double time, std::function<void(float)> set,
                     TweenOptions opt) {
  // The start is given, so there is nothing to capture. A null owner is allowed; the tween is then
  // not tied to any object's life.
  return Add(owner, time, std::move(opt), [] {},
             [set = std::move(set), from, to](float p) { set(Lerp(from, to, p)); });
}

TweenId Tween::ValueColor(GameObject* owner, const Color& from, const Color& to, double time,
                          std::function<void(const Color&)> set, TweenOptions opt) {
  return Add(owner, time, std::move(opt), [] {},
             [set = std::move(set), from, to](float p) { set(Color::Lerp(from, to, p)); });
}

// Leaves the value where it stands, without jumping to the target. Completions are gathered first
// and run after the loop, since one that adds a tween could move the list under the iteration; by
// then the object's tweens are all marked dead.
void Tween::Cancel(GameObject* o, bool callComplete) {
  if (!o) return;
  ObjectId id = o->Id();
  std::vector<std::function<void()>> completions;
  for (Rec& r : T().list)
    if (!r.dead && r.owner == id) {
      if (callComplete && r.opt.onComplete) completions.push_back(r.opt.onComplete);
      r.dead = true;
    }
  for (auto& done : completions) done();
}

void Tween::Cancel(TweenId id) {
  for (Rec& r : T().list)
    if (r.id == id) r.dead = true;
}

bool Tween::IsTweening(GameObject* o) {
  if (!o) return false;
  for (const Rec& r : T().list)
    if (!r.dead && r.owner == o->Id()) return true;
  return false;
}

bool Tween::IsTweening(TweenId id) {
  for (const Rec& r : T().list)
    if (!r.dead && r.id == id) return true;
  return false;
}

size_t Tween::ActiveCount() {
  size_t n = 0;
  for (const Rec& r : T().list) n += r.dead ? 0 : 1;
  return n;
}

void Tween::Update() {
  auto& list = T().list;
  const size_t count = list.size();  // tweens added by callbacks start on the next update
  for (size_t i = 0; i < count; ++i) {
    if (list[i].dead) continue;
    // A tween whose owner has been destroyed ends without its completion. An owner id of
    // generation 0 is not looked up.
    if (list[i].owner.generation != 0 && !Object::Resolve(list[i].owner)) {
      list[i].dead = true;
      continue;
    }
    if (list[i].completePending) {
      Finish(list[i]);
      continue;
    }
    const double now = Time::Now(list[i].clock);
    if (!list[i].started) {
      double begin = list[i].created + list[i].opt.delay;
      if (now + 1e-9 < begin) continue;
      list[i].started = true;
      // Counted from when the delay ran out, not from this update, so no time is lost: a 0.1 s
      // delay first seen over at 0.116 s starts 0.016 s in.
      list[i].startTime = begin;
      list[i].capture();
    }
    Rec& r = list[i];
    bool done = false;
    // Slack so that a leg ending on a whole tick ends on that tick despite rounding.
    double elapsed = std::max(0.0, now - r.startTime + 1e-9);
    float p = r.duration <= 0 ? 1.0f : LegParam(r, elapsed, &done);
    if (r.duration <= 0) done = true;
    r.apply(p);
    if (r.opt.onUpdate) {
      auto up = r.opt.onUpdate;
      up(p);
    }
    if (done) Finish(list[i]);  // callbacks may grow the list: index again
  }
  std::erase_if(list, [](const Rec& r) { return r.dead; });
}

// Drops the tweens without calling completions. The id counter keeps going, so an id from before
// cannot match a later tween.
void Tween::Reset() { T().list.clear(); }

}  // namespace plk
