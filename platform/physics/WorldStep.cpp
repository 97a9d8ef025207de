// The stepping half of WorldBase: carrying, kinematic sweeps, sub-steps, forces, trigger tests
// and contact events.
#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "platform/physics/WorldBase.h"

namespace plk {
namespace {

// Advances the world by one frame time. Step first carries riders along with their carriers, then
// cuts the time into n equal sub-steps; each one drives the kinematic bodies, applies the forces,
// runs the engine and tests the triggers. Touches reported by the engine and trigger overlaps pile
// up over the sub-steps and become event lists once, at the end. Targets and forces last for one
// Step and are cleared after the last sub-step.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

Pose Compose(const Pose& body, const Pose& local) {
  return {body.position + body.rotation * local.position, (body.rotation * local.rotation).Normalized()};
}

// Rotation angle in radians from a to b, the shorter way.
float TurnAngle(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same rotation, hence the abs. The min keeps rounding
  // from passing acos a value above 1, which would give NaN. A dot of 0.7071 gives 2 * 0.7854 =
  // 1.571, a quarter turn.
  float d = std::min(1.0f, std::abs(Dot(a.Normalized(), b.Normalized())));
  return 2.0f * std::acos(d);
}

// Puts the lower index in the high half, so (7, 3) and (3, 7) share one key whichever way round
// the pair is reported.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

}  // namespace

// Rescans the bodies only when marked dirty. A result of 0 means no dynamic body in the engine has
// a solid inner radius.
float WorldBase::SmallestDynamicRadius() {
  if (smallestRadiusDirty_) {
    smallestRadius_ = 0;
    for (const BodyRecord& b : bodies_)
      if (b.alive && b.inEngine && b.def.type == BodyType::Dynamic && b.minRadius > 0 &&
          (smallestRadius_ == 0 || b.minRadius < smallestRadius_))
        smallestRadius_ = b.minRadius;
    smallestRadiusDirty_ = false;
  }
  return smallestRadius_;
}

int WorldBase::PlanSubsteps(float dt, const std::vector<std::pair<uint32_t, Pose>>& sweeps) {
  // The small slack stops rounding from adding a sub-step: a ratio of 2.00001 gives 2, not 3. At
  // least 1 is needed because Step divides by n.
  int n = std::max(1, int(std::ceil(dt / def_.maxSubstep - 1e-4f)));
  float limit = def_.maxTravelFraction * SmallestDynamicRadius();
  // With nothing dynamic to tunnel through, travel sets no limit; this also avoids dividing by
  // zero below.
  if (limit <= 0) return std::min(n, def_.maxSubsteps);
  for (const auto& [i, from] : sweeps) {
    const BodyRecord& b = bodies_[i];
    if (!b.hasTarget) continue;
    // Turn angle times reach is the arc of the farthest point, so the sum bounds how far any solid
    // point moves. Moving 0.3 m while turning 0.5 rad at reach 2 m gives 1.3 m; with a limit of
    // 0.25 m that takes 6 sub-steps.
    float travel = Distance(from.position, b.target.position) + TurnAngle(from.rotation, b.target.rotation) * b.reach;
    n = std::max(n, int(std::ceil(travel / limit)));
  }
  return std::min(n, def_.maxSubsteps);
}

void WorldBase::CarryRiders() {
  for (uint32_t ci = 0; ci < bodies_.size(); ++ci) {
    BodyRecord& carrier = bodies_[ci];
    if (!carrier.alive || !carrier.inEngine || !carrier.def.carries || !carrier.hasTarget ||
        carrier.def.type != BodyType::Kinematic)
      continue;
    // The carrier's bounds in its own frame, widened by the margin.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi = -lo;
    // A carrier without solid colliders keeps lo above hi, so no rider can pass the test below.
    for (uint32_t c : carrier.colliders) {
      const ColliderRecord& cr = colliders_[c];
      if (cr.def.isTrigger) continue;
      Vec3 r{cr.boundRadius, cr.boundRadius, cr.boundRadius};
      Vec3 a = cr.boundCentre - r, b = cr.boundCentre + r;
      lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
      hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
    }
    Vec3 m{def_.carryMargin, def_.carryMargin, def_.carryMargin};
    lo -= m;
    hi += m;
    Pose from = EngineGetPose(ci);
    // The carrier's change of rotation in world space; it turns the riders' orientations and
    // velocities alike.
    Quat turn = (carrier.target.rotation * from.rotation.Conjugate()).Normalized();
    Quat inverse = from.rotation.Conjugate();
    for (uint32_t ri = 0; ri < bodies_.size(); ++ri) {
      BodyRecord& rider = bodies_[ri];
      if (ri == ci || !rider.alive || !rider.inEngine || rider.def.type == BodyType::Static || rider.def.carries ||
          rider.uncarried)
        continue;
      Pose p = EngineGetPose(ri);
      // Only the rider's origin is tested, in the carrier's frame, not its shape.
      Vec3 local = inverse * (p.position - from.position);
      if (local.x < lo.x || local.y < lo.y || local.z < lo.z || local.x > hi.x || local.y > hi.y || local.z > hi.z)
        continue;
      // Keeps the rider's place relative to the carrier: if the carrier goes from x = 10 to 12
      // without turning, a rider at 11 has local x = 1 and lands at 13.
      Pose moved{carrier.target.position + carrier.target.rotation * local, (turn * p.rotation).Normalized()};
      if (rider.def.type == BodyType::Dynamic) {
        Vec3 v = EngineGetVelocity(ri, false), w = EngineGetVelocity(ri, true);
        EngineSetPose(ri, moved);
        EngineSetVelocity(ri, turn * v, false);
        EngineSetVelocity(ri, turn * w, true);
      } else {
        EngineSetPose(ri, moved);  // a kinematic rider then sweeps from here to its own target
      }
    }
    // The carrier jumps to its target here, so the sweep in Step finds it at rest and it adds no
    // sub-steps.
    EngineSetPose(ci, carrier.target);
    carrier.hasTarget = false;
  }
  for (BodyRecord& b : bodies_) b.uncarried = false;
}

void WorldBase::Step(float dt) {
  assert(dt > 0 && "a physics step needs a positive time");
  current_ = {};
  UpdateStaleMasses();
  double t = Now();
  CarryRiders();
  current_.carrySeconds = Now() - t;
  std::vector<std::pair<uint32_t, Pose>> sweeps;  // kinematic bodies and where they start
  for (uint32_t i = 0; i < bodies_.size(); ++i) {
    const BodyRecord& b = bodies_[i];
    // Read after CarryRiders, so a carried kinematic body sweeps from its carried pose.
    if (b.alive && b.inEngine && b.def.type == BodyType::Kinematic) sweeps.push_back({i, EngineGetPose(i)});
  }
  int n = PlanSubsteps(dt, sweeps);
  float h = dt / float(n);
  triggers_.BeginStep();
  touchingNow_.clear();
  pendingBegins_.clear();
  for (int s = 0; s < n; ++s) {
    for (auto& [i, start] : sweeps) {
      const BodyRecord& b = bodies_[i];
      if (!b.hasTarget) {
        EngineDriveKinematic(i, start, start, h);
        continue;
      }
      const Pose& goal = b.target;
      // The sweep is split evenly: with n = 4, sub-step 1 covers 0.25 to 0.5 of the way.
      float t0 = float(s) / float(n), t1 = float(s + 1) / float(n);
      Pose from{Lerp(start.position, goal.position, t0), Slerp(start.rotation, goal.rotation, t0)};
      Pose to{Lerp(start.position, goal.position, t1), Slerp(start.rotation, goal.rotation, t1)};
      // Ends exactly on the target rather than on a rounded interpolation.
      if (s + 1 == n) to = goal;
      EngineDriveKinematic(i, from, to, h);
    }
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      const BodyRecord& b = bodies_[i];
      // The engine keeps a force for one sub-step only, so it is given again in each one: 10 N
      // over two sub-steps of 0.01 s adds up to 0.2 N s.
      if (b.alive && b.inEngine && b.def.type == BodyType::Dynamic && b.force != Vec3{}) EngineApplyForce(i, b.force);
    }
    t = Now();
    EngineStep(h);
    double engine = Now() - t;
    current_.solveSeconds += engine;
    t = Now();
    TestTriggers(s);
    current_.triggerSeconds += Now() - t;
  }
  // The time around EngineStep includes any collision time the backend reported separately, so it
  // is taken out here.
  current_.solveSeconds -= current_.collideSeconds;
  stats_ = current_;
  stats_.substeps = n;
  for (uint32_t i = 0; i < bodies_.size(); ++i) {
    BodyRecord& b = bodies_[i];
    if (!b.alive) continue;
    b.hasTarget = false;
    b.force = {};
    if (b.inEngine && b.def.type == BodyType::Dynamic) {
      ++stats_.dynamicBodies;
      if (EngineIsAwake(i)) ++stats_.awakeBodies;
    }
  }
  t = Now();
  triggers_.Finish([this](uint32_t trigger, uint32_t visitor) {
    const ColliderRecord& t = colliders_[trigger];
    const ColliderRecord& v = colliders_[visitor];
    return TriggerEvent{{trigger, t.generation}, {visitor, v.generation},
                        {t.body, bodies_[t.body].generation}, {v.body, bodies_[v.body].generation},
                        bodies_[t.body].def.userData, bodies_[v.body].def.userData};
  });
  stats_.triggerSeconds += Now() - t;
  CollectContactBegins();
}

void WorldBase::TestTriggers(int substep) {
  if (triggerColliders_.empty()) return;
  struct Trigger {
    uint32_t collider;
    TriggerVolume volume;
    Vec3 lo, hi;
  };
  std::vector<Trigger> live;
  for (uint32_t ci : triggerColliders_) {
    const ColliderRecord& c = colliders_[ci];
    const BodyRecord& b = bodies_[c.body];
    if (!b.def.enabled) continue;
    Pose bodyPose = b.inEngine ? EngineGetPose(c.body) : b.pose;
    // A mirrored collider has negative scale, but extents must stay positive.
    Vec3 s = Abs(c.def.scale);
    TriggerVolume v;
    v.kind = c.def.shape;
    v.pose = Compose(bodyPose, c.def.localPose);
    switch (c.def.shape) {
      case ShapeType::Sphere: v.radius = c.boundRadius; break;
      case ShapeType::Capsule:
        v.radius = c.innerRadius;
        // The height includes the round ends: height 2 at scale 1 with radius 0.5 leaves 0.5. A
        // capsule too short for its radius becomes a sphere.
        v.halfSegment = std::max(0.0f, c.def.height * 0.5f * s.y - v.radius);
        break;
      case ShapeType::Box: v.halfExtents = Vec3::Scale(c.def.halfExtents, s); break;
      default: {
        // A mesh trigger acts as the box around its vertices.
        v.kind = ShapeType::Box;
        v.pose = Compose(bodyPose, {c.boundCentre, c.def.localPose.rotation});
        // Needs at least one vertex. Scaling comes before min and max because a negative scale
        // swaps the ends.
        Vec3 lo = Vec3::Scale(c.def.mesh->vertices[0], c.def.scale), hi = lo;
        for (const Vec3& p0 : c.def.mesh->vertices) {
          Vec3 p = Vec3::Scale(p0, c.def.scale);
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        v.halfExtents = (hi - lo) * 0.5f;
        break;
      }
    }
    Vec3 centre, half;
    VolumeBounds(v, centre, half);
    live.push_back({ci, v, centre - half, centre + half});
  }
  if (live.empty()) return;
  // The solid colliders of the dynamic bodies as spheres, once; each trigger then goes through
  // them. The tracker sorts what it is told, so the order of the tests does not matter.
  visitors_.clear();
  for (uint32_t bi = 0; bi < bodies_.size(); ++bi) {
    const BodyRecord& b = bodies_[bi];
    if (!b.alive || !b.inEngine || b.def.type != BodyType::Dynamic) continue;
    Pose pose = EngineGetPose(bi);
    for (uint32_t ci : b.colliders) {
      const ColliderRecord& c = colliders_[ci];
      if (c.def.isTrigger) continue;
      visitors_.push_back({pose.position + pose.rotation * c.boundCentre, c.boundRadius, ci, bi});
    }
  }
  for (const Trigger& t : live) {
    const uint32_t owner = colliders_[t.collider].body;
    for (const Visitor& v : visitors_) {
      const Vec3 p = v.centre;
      const float r = v.radius;
      // Cheap box test before the exact one; it also keeps a body's own solids out of its
      // triggers.
      if (p.x + r < t.lo.x || p.x - r > t.hi.x || p.y + r < t.lo.y || p.y - r > t.hi.y || p.z + r < t.lo.z ||
          p.z - r > t.hi.z || v.body == owner)
        continue;
      if (SphereOverlaps(t.volume, p, r)) triggers_.Touch(t.collider, v.collider, substep);
    }
  }
}

// Records each touch, but queues a begin only for pairs absent from the last Step. The binary
// search relies on touching_ being sorted.
void WorldBase::ReportTouch(uint32_t a, uint32_t b, Vec3 point, float approachSpeed) {
  uint64_t key = PairKey(a, b);
  touchingNow_.push_back(key);
  if (std::binary_search(touching_.begin(), touching_.end(), key)) return;
  const ColliderRecord& ca = colliders_[a];
  const ColliderRecord& cb = colliders_[b];
  pendingBegins_.push_back({{a, ca.generation}, {b, cb.generation}, {ca.body, bodies_[ca.body].generation},
                            {cb.body, bodies_[cb.body].generation}, bodies_[ca.body].def.userData,
                            bodies_[cb.body].def.userData, point, approachSpeed});
}

// Keys hold indices without generations, so a stale pair would hide the first touch of a new
// collider reusing the index. Erasing keeps the order sorted.
void WorldBase::ForgetTouches(uint32_t collider) {
  std::erase_if(touching_, [collider](uint64_t key) {
    return uint32_t(key >> 32) == collider || uint32_t(key & 0xffffffffu) == collider;
  });
}

void WorldBase::CollectContactBegins() {
  std::sort(touchingNow_.begin(), touchingNow_.end());
  touchingNow_.erase(std::unique(touchingNow_.begin(), touchingNow_.end()), touchingNow_.end());
  // A pair touching in several sub-steps of this step begins once, at its first report.
  std::stable_sort(pendingBegins_.begin(), pendingBegins_.end(), [](const ContactBeginEvent& x, const ContactBeginEvent& y) {
    return PairKey(x.a.index, x.b.index) < PairKey(y.a.index, y.b.index);
  });
  contactBegins_.clear();
  // Equal pairs are now adjacent, so comparing with the last one kept is enough.
  for (const ContactBeginEvent& e : pendingBegins_)
    if (contactBegins_.empty() || PairKey(contactBegins_.back().a.index, contactBegins_.back().b.index) !=
                                      PairKey(e.a.index, e.b.index))
      contactBegins_.push_back(e);
  // This Step's pairs become the baseline for the next; a pair that parted is gone from it and can
  // begin again.
  touching_.swap(touchingNow_);
}

}  // namespace plk
