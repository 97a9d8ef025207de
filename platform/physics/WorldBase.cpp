/*
 * Keeps the slot tables of bodies and colliders behind the world's ids and passes each change on
 * to the physics engine through the Engine* calls. A record outlives the engine's object: a live
 * body is in the engine exactly while it is enabled, and its pose is saved when it leaves so that
 * it can return. Trigger colliders never enter the engine; they are listed in triggerColliders_,
 * and their overlaps live in triggers_. Setters change the record first or alongside the engine,
 * then mark what was derived from it (mass, bounds, smallest radius) as out of date. Forces and
 * kinematic targets are only stored here, for the next step to use.
 */
#include "platform/physics/WorldBase.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace plk {
namespace {

float MaxAbs(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// A free slot of `records` (reused with its generation bumped) or a new one.
template <class Record>
uint32_t TakeSlot(std::vector<Record>& records, std::vector<uint32_t>& free) {
  uint32_t index;
  if (!free.empty()) {
    // The slot freed last is reused first, which keeps the tables from growing while objects come
    // and go.
    index = free.back();
    free.pop_back();
  } else {
    index = uint32_t(records.size());
    records.emplace_back();
  }
  // The generation is read before the record is reset, since the reset would lose it. A slot last
  // used at generation 3 comes back as 4, so ids still holding 3 no longer match.
  uint32_t generation = records[index].generation + 1;
  records[index] = Record{};
  records[index].generation = generation;
  records[index].alive = true;
  return index;
}

}  // namespace

WorldBase::WorldBase(const WorldDef& def) : def_(def), gravity_(def.gravity) {}

// Turns an id into its record. The reference holds only until bodies_ grows, so don't keep one
// across a CreateBody.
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

// The index is checked first because the other tests read the record. The alive flag is needed
// besides the generation: a destroyed slot keeps its old generation until it is reused, so the
// numbers alone would still match.
bool WorldBase::IsValid(BodyId id) const {
  return id.index < bodies_.size() && bodies_[id.index].alive && bodies_[id.index].generation == id.generation;
}
bool WorldBase::IsValid(ColliderId id) const {
  return id.index < colliders_.size() && colliders_[id.index].alive &&
         colliders_[id.index].generation == id.generation;
}

// Takes a slot index, not an id. The default is looked up at each call rather than copied into the
// collider, so a collider without a material keeps reading as having none.
const PhysicsMaterial& WorldBase::MaterialOf(uint32_t collider) const {
  const auto& m = colliders_[collider].def.material;
  return m ? *m : def_.defaultMaterial;
}

BodyId WorldBase::CreateBody(const BodyDef& def) {
  assert((def.type != BodyType::Dynamic || def.mass > 0) && "a dynamic body needs a positive mass");
  uint32_t index = TakeSlot(bodies_, freeBodies_);
  // Taken only after TakeSlot, which may move the whole table.
  BodyRecord& b = bodies_[index];
  uint32_t generation = b.generation;
  b.def = def;
  // The pose is stored even for a disabled body, which GetPose then answers from the record.
  b.pose = {def.pose.position, def.pose.rotation.Normalized()};
  if (def.enabled) AddToEngine(index, def.linearVelocity, def.angularVelocity);
  return {index, generation};
}

// Leaving the engine comes first, as it walks the body's collider list and needs the body's last
// pose. Each collider is then dropped from the trigger tracker before its slot is freed; otherwise
// a new collider in that slot would inherit its overlaps.
void WorldBase::DestroyBody(BodyId id) {
  BodyRecord& b = LiveBody(id);
  RemoveFromEngine(id.index);
  for (uint32_t c : b.colliders) {
    triggers_.Forget(c);
    std::erase(triggerColliders_, c);
    colliders_[c].alive = false;
    // The dead record stays in the table until its slot is reused, so the shared mesh is let go
    // here rather than held until then.
    colliders_[c].def.mesh.reset();
    freeColliders_.push_back(c);
  }
  b.colliders.clear();
  b.alive = false;
  freeBodies_.push_back(id.index);
  smallestRadiusDirty_ = true;
}

void WorldBase::DestroyAll() {
  // With everything going, waking neighbours is pointless, and it would scan all bodies once for
  // each body removed.
  clearing_ = true;
  for (uint32_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i].alive) DestroyBody({i, bodies_[i].generation});
  clearing_ = false;
}

// Builds the engine's side from the record: the body first, then its solid colliders, then what
// depends on them. The velocities are parameters because only a new body has starting ones;
// SetType and SetEnabled pass zero to start from rest.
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
  MassChanged(index);
  EngineUpdateContinuous(index);
  smallestRadiusDirty_ = true;
}

// A ball is built collider by collider and refitted once its object is placed: the engine's mass
// (worked out and checked by the engine each time) is taken once, before the next Step.
void WorldBase::MassChanged(uint32_t body) {
  BodyRecord& b = bodies_[body];
  // The flag keeps a body from being queued twice: a body given five colliders before a step has
  // its mass worked out once.
  if (b.massStale) return;
  b.massStale = true;
  staleMasses_.push_back(body);
}

void WorldBase::UpdateStaleMasses() {
  for (uint32_t i : staleMasses_) {
    BodyRecord& b = bodies_[i];
    // An index can be listed twice when a slot was destroyed and reused since the last update. The
    // first visit clears the flag and the second stops here.
    if (!b.massStale) continue;
    b.massStale = false;
    // The body may have been destroyed or disabled since it was queued. One that is enabled again
    // is queued anew by AddToEngine.
    if (b.alive && b.inEngine) EngineUpdateMass(i);
  }
  staleMasses_.clear();
}

void WorldBase::RemoveFromEngine(uint32_t index) {
  BodyRecord& b = bodies_[index];
  if (!b.inEngine) return;
  // Saved while the engine still has the body: from here on GetPose reads the record.
  b.pose = EngineGetPose(index);
  // Must run before the body is destroyed in the engine, because WakeAround asks the engine for
  // its position.
  if (!clearing_) WakeAround(index, b.reach);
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

// A body leaving the engine or changing size wakes the sleepers it may have held up: they no
// longer touch it, so no contact would wake them. Bounding spheres about body origins decide.
void WorldBase::WakeAround(uint32_t index, float reach) {
  constexpr float kMargin = 0.01f;  // m beyond touching
  const Vec3 at = EngineGetPose(index).position;
  reach += kMargin;
  for (uint32_t i = 0; i < bodies_.size(); ++i) {
    const BodyRecord& o = bodies_[i];
    if (i == index || !o.alive || !o.inEngine || o.def.type != BodyType::Dynamic) continue;
    if (EngineIsAwake(i)) continue;
    // Two bodies of reach 0.5 m give r = 1.01 m, so a sleeper whose origin is 1 m away is woken
    // and one at 1.02 m is left asleep. The test may wake a body that was not touching, which
    // costs only a little work.
    const float r = reach + o.reach;
    if ((EngineGetPose(i).position - at).LengthSq() < r * r) EngineWake(i);
  }
}

// A sleeper that grew into what it rests on or shrank away from it, and the sleepers that rested
// on its old shape, take up its new shape.
void WorldBase::ShapeChanged(uint32_t index, float oldReach) {
  if (bodies_[index].def.type == BodyType::Dynamic && !EngineIsAwake(index)) EngineWake(index);
  // The larger reach covers both directions of change. If a body shrinks from 1 m to 0.5 m, the
  // sleepers that rested on it lie at the old distance and the new reach alone would miss them.
  WakeAround(index, std::max(oldReach, bodies_[index].reach));
}

// Works out a bounding sphere in the body's space, plus innerRadius, a measure of how thin the
// shape is. Sizes use the absolute scale, so a mirrored object gets the same bounds.
void WorldBase::ComputeColliderBounds(ColliderRecord& c) const {
  const ColliderDef& d = c.def;
  Vec3 s = Abs(d.scale);
  c.boundCentre = d.localPose.position;
  switch (d.shape) {
    case ShapeType::Sphere:
      // A sphere stays a sphere under uneven scale and takes the largest axis: radius 0.5 at scale
      // (1, 2, 1) gives 1.
      c.boundRadius = c.innerRadius = d.radius * MaxAbs(s);
      break;
    case ShapeType::Capsule: {
      float r = d.radius * std::max(s.x, s.z);
      // Half the height already includes the cap. The maximum matters when the scaled height is
      // less than two radii, where the shape is no longer than a ball.
      c.boundRadius = std::max(r, d.height * 0.5f * s.y);
      c.innerRadius = r;
      break;
    }
    case ShapeType::Box: {
      Vec3 h = Vec3::Scale(d.halfExtents, s);
      // The half diagonal reaches the corners: half extents of 0.5 give about 0.87, with an
      // innerRadius of 0.5.
      c.boundRadius = h.Length();
      c.innerRadius = std::min({h.x, h.y, h.z});
      break;
    }
    default: {
      assert(d.mesh && !d.mesh->vertices.empty() && "a mesh collider needs vertices");
      // The signed scale is used here, unlike above, because the vertices need not be centred on
      // the origin and a mirrored mesh lies on the other side. Taking minimum and maximum after
      // scaling keeps lo below hi.
      Vec3 lo = Vec3::Scale(d.mesh->vertices[0], d.scale), hi = lo;
      for (const Vec3& v0 : d.mesh->vertices) {
        Vec3 v = Vec3::Scale(v0, d.scale);
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
      Vec3 mid = (lo + hi) * 0.5f;
      c.boundCentre = d.localPose.position + d.localPose.rotation * mid;
      c.boundRadius = ((hi - lo) * 0.5f).Length();
      // Zero means no thickness is known, and RefreshBounds leaves such a collider out of
      // minRadius.
      c.innerRadius = 0;
      break;
    }
  }
}

// Rebuilds the body's totals from all its solid colliders, since removing or shrinking one can't
// be undone from the totals alone. Triggers don't count, so a body with only triggers has a reach
// of 0.
void WorldBase::RefreshBounds(uint32_t index) {
  BodyRecord& b = bodies_[index];
  b.reach = 0;
  b.minRadius = 0;
  for (uint32_t ci : b.colliders) {
    const ColliderRecord& c = colliders_[ci];
    if (c.def.isTrigger) continue;
    // Measured from the body's origin: a ball of radius 0.5 centred 1 m away gives a reach of 1.5.
    b.reach = std::max(b.reach, c.boundCentre.Length() + c.boundRadius);
    // A minRadius of 0 stands for none found yet, hence the separate test before comparing.
    if (c.innerRadius > 0 && (b.minRadius == 0 || c.innerRadius < b.minRadius)) b.minRadius = c.innerRadius;
  }
  smallestRadiusDirty_ = true;
}

ColliderId WorldBase::CreateCollider(BodyId bodyId, const ColliderDef& def) {
  BodyRecord& b = LiveBody(bodyId);
  assert((def.shape == ShapeType::Sphere || def.shape == ShapeType::Box || def.shape == ShapeType::Capsule ||
          (def.mesh && !def.mesh->vertices.empty())) && "a mesh collider needs vertices");
  // A trigger is exempt because it never becomes a solid shape in the engine.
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
  // A trigger is only listed, whether or not its body is enabled. A solid collider on a disabled
  // body waits in the body's list until AddToEngine adds it.
  if (def.isTrigger) {
    triggerColliders_.push_back(index);
  } else if (b.inEngine) {
    EngineAddCollider(index);
    c.inEngine = true;
    MassChanged(bodyId.index);
    EngineUpdateContinuous(bodyId.index);
    // A sleeper grown into what it rests on takes up its new shape; what it now overlaps is
    // met by its contacts.
    if (b.def.type == BodyType::Dynamic && !EngineIsAwake(bodyId.index)) EngineWake(bodyId.index);
  }
  return {index, generation};
}

// The collider leaves the trigger tracker, the trigger list, the engine and its body's list before
// its slot can be reused, so nothing that names the slot by index is left to point at its
// successor.
void WorldBase::DestroyCollider(ColliderId id) {
  ColliderRecord& c = LiveCollider(id);
  BodyRecord& b = bodies_[c.body];
  triggers_.Forget(id.index);
  std::erase(triggerColliders_, id.index);
  if (c.inEngine) {
    EngineRemoveCollider(id.index);
    c.inEngine = false;
    MassChanged(c.body);
    ForgetTouches(id.index);
  }
  const bool solid = c.inEngine;
  std::erase(b.colliders, id.index);
  c.alive = false;
  c.def.mesh.reset();
  freeColliders_.push_back(id.index);
  const float oldReach = b.reach;
  // Comes after the collider has left the body's list, or it would still be counted.
  RefreshBounds(c.body);
  if (b.inEngine) EngineUpdateContinuous(c.body);
  if (solid && b.inEngine) ShapeChanged(c.body, oldReach);
}

// A live collider always has a live body, because DestroyBody ends its colliders too, so the
// body's current generation makes a valid id.
BodyId WorldBase::GetBody(ColliderId id) const {
  uint32_t body = LiveCollider(id).body;
  return {body, bodies_[body].generation};
}

void WorldBase::SetScale(ColliderId id, Vec3 scale) {
  ColliderRecord& c = LiveCollider(id);
  // Callers may pass the scale at every step; without this test each call would rebuild the shape
  // and wake sleepers around it.
  if (c.def.scale == scale) return;
  c.def.scale = scale;
  // Read before RefreshBounds overwrites it, for ShapeChanged to compare.
  const float oldReach = bodies_[c.body].reach;
  ComputeColliderBounds(c);
  RefreshBounds(c.body);
  if (c.inEngine) {
    // The engine's shape is removed and built again from the updated record rather than resized in
    // place. A trigger or a disabled body's collider needs only the new bounds.
    EngineRemoveCollider(id.index);
    EngineAddCollider(id.index);
    MassChanged(c.body);
    EngineUpdateContinuous(c.body);
    ShapeChanged(c.body, oldReach);
  }
}

void WorldBase::SetMaterial(ColliderId id, std::optional<PhysicsMaterial> material) {
  ColliderRecord& c = LiveCollider(id);
  c.def.material = material;
  if (c.inEngine) EngineUpdateMaterial(id.index);
}

uint64_t WorldBase::GetUserData(ColliderId id) const { return LiveCollider(id).def.userData; }

// Rebuilds the engine's body, as type is fixed when it is made. The old body is removed before the
// type changes and its pose is carried over through the record, while a pending target and force
// are dropped. A disabled body just notes the new type.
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
    // The tracker is told separately because RemoveFromEngine leaves trigger overlaps alone.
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
  // Without this, a target set earlier would still pull the body away from its new pose at the
  // next step.
  b.hasTarget = false;
  b.pose = {pose.position, pose.rotation.Normalized()};
  if (b.inEngine) EngineSetPose(id.index, b.pose);
}

void WorldBase::SetPoseAfterCarry(BodyId id, const Pose& pose) {
  SetPose(id, pose);
  // Set after the teleport, as a note for the next step not to carry this body.
  LiveBody(id).uncarried = true;
}

void WorldBase::SetKinematicTarget(BodyId id, const Pose& pose) {
  BodyRecord& b = LiveBody(id);
  assert(b.def.type == BodyType::Kinematic && "only kinematic bodies follow targets");
  // Only stored: GetPose keeps returning the old pose until a step, and a second target before
  // then replaces the first.
  b.hasTarget = true;
  b.target = {pose.position, pose.rotation.Normalized()};
}

Vec3 WorldBase::GetLinearVelocity(BodyId id) const {
  const BodyRecord& b = LiveBody(id);
  return b.inEngine && b.def.type != BodyType::Static ? EngineGetVelocity(id.index, false) : Vec3{};
}
// Ignored without an assertion unless the body is dynamic and enabled; the value isn't kept for
// later. The last argument of the engine's velocity calls picks angular (true) or linear (false).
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
  // Forces add up in the record until the step. Disabled bodies take none, so a force can't wait
  // and act when they are enabled.
  if (b.def.type == BodyType::Dynamic && b.def.enabled) b.force += force;
}

void WorldBase::AddExplosionForce(BodyId id, float strength, Vec3 centre, float radius, float upwardsModifier) {
  Vec3 at = GetPose(id).position;
  float distance = Distance(at, centre);
  if (distance > radius) return;
  // Only the direction uses the lowered centre; range and falloff use the true one. For a body
  // level with the centre and 2 m away, a modifier of 2 pushes up at 45 degrees.
  Vec3 direction = (at - (centre - Vec3{0, upwardsModifier, 0})).Normalized();
  // A body exactly at the lowered centre has no direction of its own and is pushed straight up.
  if (direction == Vec3{}) direction = {0, 1, 0};
  // Strength 100 with radius 5 at distance 2 gives a falloff of 0.6, so 60 N; at the radius itself
  // it is 0. A zero radius gets this far only at distance 0, where the division would be 0 / 0.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  AddForce(id, direction * (strength * falloff));
}

// Static, kinematic and disabled bodies read as not awake.
bool WorldBase::IsAwake(BodyId id) const {
  const BodyRecord& b = LiveBody(id);
  return b.inEngine && b.def.type == BodyType::Dynamic && EngineIsAwake(id.index);
}

void WorldBase::SetGravity(Vec3 gravity) {
  gravity_ = gravity;
  EngineSetGravity(gravity);
}

}  // namespace plk
