#include "platform/physics/WorldBase.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

namespace plk {
namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

float MaxAbs(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

Pose Compose(const Pose& body, const Pose& local) {
  return {body.position + body.rotation * local.position, (body.rotation * local.rotation).Normalized()};
}

// Rotation angle in radians from a to b, the shorter way.
float TurnAngle(const Quat& a, const Quat& b) {
  float d = std::min(1.0f, std::abs(Dot(a.Normalized(), b.Normalized())));
  return 2.0f * std::acos(d);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

// A free slot of `records` (reused with its generation bumped) or a new one.
template <class Record>
uint32_t TakeSlot(std::vector<Record>& records, std::vector<uint32_t>& free) {
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = uint32_t(records.size());
    records.emplace_back();
  }
  uint32_t generation = records[index].generation + 1;
  records[index] = Record{};
  records[index].generation = generation;
  records[index].alive = true;
  return index;
}

}  // namespace

WorldBase::WorldBase(const WorldDef& def) : def_(def), gravity_(def.gravity) {}

BodyRecord& WorldBase::LiveBody(BodyId id) {
  assert(IsValid(id) && "the body was destroyed or never created");
  return bodies_[id.index];
}
const BodyRecord& WorldBase::LiveBody(BodyId id) const {
  assert(IsValid(id) && "the body was destroyed or never created");
  return bodies_[id.index];
}
ColliderRecord& WorldBase::LiveCollider(ColliderId id) {
  assert(IsValid(id) && "the collider was destroyed or never created");
  return colliders_[id.index];
}
const ColliderRecord& WorldBase::LiveCollider(ColliderId id) const {
  assert(IsValid(id) && "the collider was destroyed or never created");
  return colliders_[id.index];
}

bool WorldBase::IsValid(BodyId id) const {
  return id.index < bodies_.size() && bodies_[id.index].alive && bodies_[id.index].generation == id.generation;
}
bool WorldBase::IsValid(ColliderId id) const {
  return id.index < colliders_.size() && colliders_[id.index].alive &&
         colliders_[id.index].generation == id.generation;
}

const PhysicsMaterial& WorldBase::MaterialOf(uint32_t collider) const {
  const auto& m = colliders_[collider].def.material;
  return m ? *m : def_.defaultMaterial;
}

BodyId WorldBase::CreateBody(const BodyDef& def) {
  assert((def.type != BodyType::Dynamic || def.mass > 0) && "a dynamic body needs a positive mass");
  uint32_t index = TakeSlot(bodies_, freeBodies_);
  BodyRecord& b = bodies_[index];
  uint32_t generation = b.generation;
  b.def = def;
  b.pose = {def.pose.position, def.pose.rotation.Normalized()};
  if (def.enabled) AddToEngine(index, def.linearVelocity, def.angularVelocity);
  return {index, generation};
}

void WorldBase::DestroyBody(BodyId id) {
  BodyRecord& b = LiveBody(id);
  RemoveFromEngine(id.index);
  for (uint32_t c : b.colliders) {
    triggers_.Forget(c);
    std::erase(triggerColliders_, c);
    colliders_[c].alive = false;
    colliders_[c].def.mesh.reset();
    freeColliders_.push_back(c);
  }
  b.colliders.clear();
  b.alive = false;
  freeBodies_.push_back(id.index);
  smallestRadiusDirty_ = true;
}

void WorldBase::DestroyAll() {
  for (uint32_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i].alive) DestroyBody({i, bodies_[i].generation});
}

void WorldBase::AddToEngine(uint32_t index, Vec3 linearVelocity, Vec3 angularVelocity) {
  BodyRecord& b = bodies_[index];
  assert(!b.inEngine);
  EngineCreateBody(index, linearVelocity, angularVelocity);
  b.inEngine = true;
  for (uint32_t c : b.colliders) {
    if (colliders_[c].def.isTrigger) continue;
    EngineAddCollider(c);
    colliders_[c].inEngine = true;
  }
  EngineUpdateMass(index);
  EngineUpdateContinuous(index);
  smallestRadiusDirty_ = true;
}

void WorldBase::RemoveFromEngine(uint32_t index) {
  BodyRecord& b = bodies_[index];
  if (!b.inEngine) return;
  b.pose = EngineGetPose(index);
  for (uint32_t c : b.colliders) {
    if (!colliders_[c].inEngine) continue;
    EngineRemoveCollider(c);
    colliders_[c].inEngine = false;
    ForgetTouches(c);
  }
  EngineDestroyBody(index);
  b.inEngine = false;
  smallestRadiusDirty_ = true;
}

void WorldBase::ComputeColliderBounds(ColliderRecord& c) const {
  const ColliderDef& d = c.def;
  Vec3 s = Abs(d.scale);
  c.boundCentre = d.localPose.position;
  switch (d.shape) {
    case ShapeType::Sphere:
      c.boundRadius = c.innerRadius = d.radius * MaxAbs(s);
      break;
    case ShapeType::Capsule: {
      float r = d.radius * std::max(s.x, s.z);
      c.boundRadius = std::max(r, d.height * 0.5f * s.y);
      c.innerRadius = r;
      break;
    }
    case ShapeType::Box: {
      Vec3 h = Vec3::Scale(d.halfExtents, s);
      c.boundRadius = h.Length();
      c.innerRadius = std::min({h.x, h.y, h.z});
      break;
    }
    default: {
      assert(d.mesh && !d.mesh->vertices.empty() && "a mesh collider needs vertices");
      Vec3 lo = Vec3::Scale(d.mesh->vertices[0], d.scale), hi = lo;
      for (const Vec3& v0 : d.mesh->vertices) {
        Vec3 v = Vec3::Scale(v0, d.scale);
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
      Vec3 mid = (lo + hi) * 0.5f;
      c.boundCentre = d.localPose.position + d.localPose.rotation * mid;
      c.boundRadius = ((hi - lo) * 0.5f).Length();
      c.innerRadius = 0;
      break;
    }
  }
}

void WorldBase::RefreshBounds(uint32_t index) {
  BodyRecord& b = bodies_[index];
  b.reach = 0;
  b.minRadius = 0;
  for (uint32_t ci : b.colliders) {
    const ColliderRecord& c = colliders_[ci];
    if (c.def.isTrigger) continue;
    b.reach = std::max(b.reach, c.boundCentre.Length() + c.boundRadius);
    if (c.innerRadius > 0 && (b.minRadius == 0 || c.innerRadius < b.minRadius)) b.minRadius = c.innerRadius;
  }
  smallestRadiusDirty_ = true;
}

ColliderId WorldBase::CreateCollider(BodyId bodyId, const ColliderDef& def) {
  BodyRecord& b = LiveBody(bodyId);
  assert((def.shape == ShapeType::Sphere || def.shape == ShapeType::Box || def.shape == ShapeType::Capsule ||
          (def.mesh && !def.mesh->vertices.empty())) && "a mesh collider needs vertices");
  assert((def.shape != ShapeType::TriangleMesh || def.isTrigger || b.def.type != BodyType::Dynamic) &&
         "a triangle mesh cannot be dynamic; mark it convex");
  uint32_t index = TakeSlot(colliders_, freeColliders_);
  ColliderRecord& c = colliders_[index];
  uint32_t generation = c.generation;
  c.body = bodyId.index;
  c.def = def;
  c.def.localPose.rotation = c.def.localPose.rotation.Normalized();
  ComputeColliderBounds(c);
  b.colliders.push_back(index);
  RefreshBounds(bodyId.index);
  if (def.isTrigger) {
    triggerColliders_.push_back(index);
  } else if (b.inEngine) {
    EngineAddCollider(index);
    c.inEngine = true;
    EngineUpdateMass(bodyId.index);
    EngineUpdateContinuous(bodyId.index);
  }
  return {index, generation};
}

void WorldBase::DestroyCollider(ColliderId id) {
  ColliderRecord& c = LiveCollider(id);
  BodyRecord& b = bodies_[c.body];
  triggers_.Forget(id.index);
  std::erase(triggerColliders_, id.index);
  if (c.inEngine) {
    EngineRemoveCollider(id.index);
    c.inEngine = false;
    EngineUpdateMass(c.body);
    ForgetTouches(id.index);
  }
  std::erase(b.colliders, id.index);
  c.alive = false;
  c.def.mesh.reset();
  freeColliders_.push_back(id.index);
  RefreshBounds(c.body);
  if (b.inEngine) EngineUpdateContinuous(c.body);
}

BodyId WorldBase::GetBody(ColliderId id) const {
  uint32_t body = LiveCollider(id).body;
  return {body, bodies_[body].generation};
}

void WorldBase::SetScale(ColliderId id, Vec3 scale) {
  ColliderRecord& c = LiveCollider(id);
  if (c.def.scale == scale) return;
  c.def.scale = scale;
  ComputeColliderBounds(c);
  RefreshBounds(c.body);
  if (c.inEngine) {
    EngineRemoveCollider(id.index);
    EngineAddCollider(id.index);
    EngineUpdateMass(c.body);
    EngineUpdateContinuous(c.body);
  }
}

void WorldBase::SetMaterial(ColliderId id, std::optional<PhysicsMaterial> material) {
  ColliderRecord& c = LiveCollider(id);
  c.def.material = material;
  if (c.inEngine) EngineUpdateMaterial(id.index);
}

uint64_t WorldBase::GetUserData(ColliderId id) const { return LiveCollider(id).def.userData; }

void WorldBase::SetType(BodyId id, BodyType type) {
  BodyRecord& b = LiveBody(id);
  if (b.def.type == type) return;
  assert((type != BodyType::Dynamic || b.def.mass > 0) && "a dynamic body needs a positive mass");
  bool wasIn = b.inEngine;
  RemoveFromEngine(id.index);
  b.def.type = type;
  b.hasTarget = false;
  b.force = {};
  if (wasIn) AddToEngine(id.index, {}, {});
}

BodyType WorldBase::GetType(BodyId id) const { return LiveBody(id).def.type; }

void WorldBase::SetEnabled(BodyId id, bool enabled) {
  BodyRecord& b = LiveBody(id);
  if (b.def.enabled == enabled) return;
  b.def.enabled = enabled;
  if (enabled) {
    AddToEngine(id.index, {}, {});
  } else {
    RemoveFromEngine(id.index);
    for (uint32_t c : b.colliders) triggers_.Forget(c);
    b.hasTarget = false;
    b.force = {};
  }
}

bool WorldBase::IsEnabled(BodyId id) const { return LiveBody(id).def.enabled; }

void WorldBase::SetContinuous(BodyId id, bool continuous) {
  BodyRecord& b = LiveBody(id);
  b.def.continuous = continuous;
  if (b.inEngine) EngineUpdateContinuous(id.index);
}

void WorldBase::SetMass(BodyId id, float mass) {
  assert(mass > 0 && "a body's mass must be positive");
  BodyRecord& b = LiveBody(id);
  b.def.mass = mass;
  if (b.inEngine) EngineUpdateMass(id.index);
}

float WorldBase::GetMass(BodyId id) const { return LiveBody(id).def.mass; }
void WorldBase::SetUserData(BodyId id, uint64_t value) { LiveBody(id).def.userData = value; }
uint64_t WorldBase::GetUserData(BodyId id) const { return LiveBody(id).def.userData; }

Pose WorldBase::GetPose(BodyId id) const {
  const BodyRecord& b = LiveBody(id);
  return b.inEngine ? EngineGetPose(id.index) : b.pose;
}

void WorldBase::SetPose(BodyId id, const Pose& pose) {
  BodyRecord& b = LiveBody(id);
  b.hasTarget = false;
  b.pose = {pose.position, pose.rotation.Normalized()};
  if (b.inEngine) EngineSetPose(id.index, b.pose);
}

void WorldBase::SetKinematicTarget(BodyId id, const Pose& pose) {
  BodyRecord& b = LiveBody(id);
  assert(b.def.type == BodyType::Kinematic && "only kinematic bodies follow targets");
  b.hasTarget = true;
  b.target = {pose.position, pose.rotation.Normalized()};
}

Vec3 WorldBase::GetLinearVelocity(BodyId id) const {
  const BodyRecord& b = LiveBody(id);
  return b.inEngine && b.def.type != BodyType::Static ? EngineGetVelocity(id.index, false) : Vec3{};
}
void WorldBase::SetLinearVelocity(BodyId id, Vec3 v) {
  const BodyRecord& b = LiveBody(id);
  if (b.inEngine && b.def.type == BodyType::Dynamic) EngineSetVelocity(id.index, v, false);
}
Vec3 WorldBase::GetAngularVelocity(BodyId id) const {
  const BodyRecord& b = LiveBody(id);
  return b.inEngine && b.def.type != BodyType::Static ? EngineGetVelocity(id.index, true) : Vec3{};
}
void WorldBase::SetAngularVelocity(BodyId id, Vec3 v) {
  const BodyRecord& b = LiveBody(id);
  if (b.inEngine && b.def.type == BodyType::Dynamic) EngineSetVelocity(id.index, v, true);
}

void WorldBase::AddForce(BodyId id, Vec3 force) {
  BodyRecord& b = LiveBody(id);
  if (b.def.type == BodyType::Dynamic && b.def.enabled) b.force += force;
}

void WorldBase::AddExplosionForce(BodyId id, float strength, Vec3 centre, float radius, float upwardsModifier) {
  Vec3 at = GetPose(id).position;
  float distance = Distance(at, centre);
  if (distance > radius) return;
  Vec3 direction = (at - (centre - Vec3{0, upwardsModifier, 0})).Normalized();
  if (direction == Vec3{}) direction = {0, 1, 0};
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  AddForce(id, direction * (strength * falloff));
}

bool WorldBase::IsAwake(BodyId id) const {
  const BodyRecord& b = LiveBody(id);
  return b.inEngine && b.def.type == BodyType::Dynamic && EngineIsAwake(id.index);
}

void WorldBase::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  EngineSetGravity(gravity);
}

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
  int n = std::max(1, int(std::ceil(dt / def_.maxSubstep - 1e-4f)));
  float limit = def_.maxTravelFraction * SmallestDynamicRadius();
  if (limit <= 0) return std::min(n, def_.maxSubsteps);
  for (const auto& [i, from] : sweeps) {
    const BodyRecord& b = bodies_[i];
    if (!b.hasTarget) continue;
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
    Quat turn = (carrier.target.rotation * from.rotation.Conjugate()).Normalized();
    Quat inverse = from.rotation.Conjugate();
    for (uint32_t ri = 0; ri < bodies_.size(); ++ri) {
      BodyRecord& rider = bodies_[ri];
      if (ri == ci || !rider.alive || !rider.inEngine || rider.def.type == BodyType::Static || rider.def.carries)
        continue;
      Pose p = EngineGetPose(ri);
      Vec3 local = inverse * (p.position - from.position);
      if (local.x < lo.x || local.y < lo.y || local.z < lo.z || local.x > hi.x || local.y > hi.y || local.z > hi.z)
        continue;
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
    EngineSetPose(ci, carrier.target);
    carrier.hasTarget = false;
  }
}

void WorldBase::Step(float dt) {
  assert(dt > 0 && "a physics step needs a positive time");
  current_ = {};
  double t = Now();
  CarryRiders();
  current_.carrySeconds = Now() - t;
  std::vector<std::pair<uint32_t, Pose>> sweeps;  // kinematic bodies and where they start
  for (uint32_t i = 0; i < bodies_.size(); ++i) {
    const BodyRecord& b = bodies_[i];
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
      float t0 = float(s) / float(n), t1 = float(s + 1) / float(n);
      Pose from{Lerp(start.position, goal.position, t0), Slerp(start.rotation, goal.rotation, t0)};
      Pose to{Lerp(start.position, goal.position, t1), Slerp(start.rotation, goal.rotation, t1)};
      if (s + 1 == n) to = goal;
      EngineDriveKinematic(i, from, to, h);
    }
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      const BodyRecord& b = bodies_[i];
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
    Vec3 s = Abs(c.def.scale);
    TriggerVolume v;
    v.kind = c.def.shape;
    v.pose = Compose(bodyPose, c.def.localPose);
    switch (c.def.shape) {
      case ShapeType::Sphere: v.radius = c.boundRadius; break;
      case ShapeType::Capsule:
        v.radius = c.innerRadius;
        v.halfSegment = std::max(0.0f, c.def.height * 0.5f * s.y - v.radius);
        break;
      case ShapeType::Box: v.halfExtents = Vec3::Scale(c.def.halfExtents, s); break;
      default: {
        // A mesh trigger acts as the box around its vertices.
        v.kind = ShapeType::Box;
        v.pose = Compose(bodyPose, {c.boundCentre, c.def.localPose.rotation});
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
  for (uint32_t bi = 0; bi < bodies_.size(); ++bi) {
    const BodyRecord& b = bodies_[bi];
    if (!b.alive || !b.inEngine || b.def.type != BodyType::Dynamic) continue;
    Pose pose = EngineGetPose(bi);
    for (uint32_t ci : b.colliders) {
      const ColliderRecord& c = colliders_[ci];
      if (c.def.isTrigger) continue;
      Vec3 p = pose.position + pose.rotation * c.boundCentre;
      float r = c.boundRadius;
      for (const Trigger& t : live) {
        if (colliders_[t.collider].body == bi) continue;
        if (p.x + r < t.lo.x || p.x - r > t.hi.x || p.y + r < t.lo.y || p.y - r > t.hi.y || p.z + r < t.lo.z ||
            p.z - r > t.hi.z)
          continue;
        if (SphereOverlaps(t.volume, p, r)) triggers_.Touch(t.collider, ci, substep);
      }
    }
  }
}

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
  for (const ContactBeginEvent& e : pendingBegins_)
    if (contactBegins_.empty() || PairKey(contactBegins_.back().a.index, contactBegins_.back().b.index) !=
                                      PairKey(e.a.index, e.b.index))
      contactBegins_.push_back(e);
  touching_.swap(touchingNow_);
}

}  // namespace plk
