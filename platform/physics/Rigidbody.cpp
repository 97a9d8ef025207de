/*
 * Connects a scene object's physics settings to the body that the scene's PhysicsSystem simulates
 * for it. Setters store their value first and then, if slot_ shows that the system has a record,
 * ask it to apply the change or remake the body. Velocity and pose calls look the body up each
 * time and fall back to the pending fields or the object's transform when there is none. OnEnable
 * registers the component, and OnDisable and OnDestroy take it out again.
 */
#include "platform/physics/Rigidbody.h"

#include <cassert>

#include "platform/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

namespace plk {

namespace {
PhysicsSystem* SystemOf(const Component& c) { return PhysicsSystem::Of(c.gameObject().scene()); }

// The body in the world, or null while the object is inactive or the scene has no physics.
BodyId BodyIn(const Rigidbody& rb, PhysicsSystem*& sys) {
  // sys is written on each call, so callers may pass it uninitialised. It can come back null, but
  // then the id is null too: test the id before using sys.
  sys = SystemOf(rb);
  return sys ? sys->BodyOf(rb) : BodyId{};
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float kg) {
  assert(kg > 0 && "a body's mass must be positive");
  mass_ = kg;
  // A slot_ of 0 means the system holds no record, so the new mass just waits in mass_.
  if (PhysicsSystem* s = slot_ ? SystemOf(*this) : nullptr) s->ApplySettings(*this);
}

void Rigidbody::SetIsKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (PhysicsSystem* s = slot_ ? SystemOf(*this) : nullptr) s->ApplySettings(*this);
}

void Rigidbody::SetUseGravity(bool on) { useGravity_ = on; }

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  mode_ = mode;
  if (PhysicsSystem* s = slot_ ? SystemOf(*this) : nullptr) s->ApplySettings(*this);
}

void Rigidbody::SetDrag(float perSecond) {
  drag_ = perSecond;
  Remake();
}

void Rigidbody::SetAngularDrag(float perSecond) {
  angularDrag_ = perSecond;
  Remake();
}

void Rigidbody::Remake() {
  PhysicsSystem* sys = slot_ ? SystemOf(*this) : nullptr;
  // With no record there is nothing to remake; the stored damping is enough.
  if (!sys) return;
  // Damping is fixed when a body is made: make it again, moving as it did.
  Vec3 v = velocity(), w = angularVelocity();
  // Both velocities are read above because this call takes away the body they come from. The
  // pending fields are filled after it and before Register, so the new body can start with them.
  sys->Unregister(*this);
  pendingVelocity_ = v;
  pendingAngularVelocity_ = w;
  sys->Register(*this);
}

Vec3 Rigidbody::velocity() const {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  return id.IsNull() ? pendingVelocity_ : sys->world().GetLinearVelocity(id);
}

void Rigidbody::SetVelocity(Vec3 v) {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  if (id.IsNull()) {
    pendingVelocity_ = v;
  } else {
    sys->world().SetLinearVelocity(id, v);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  return id.IsNull() ? pendingAngularVelocity_ : sys->world().GetAngularVelocity(id);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  if (id.IsNull()) {
    pendingAngularVelocity_ = w;
  } else {
    sys->world().SetAngularVelocity(id, w);
  }
}

Vec3 Rigidbody::position() const {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  return id.IsNull() ? gameObject().position() : sys->world().GetPose(id).position;
}

Quat Rigidbody::rotation() const {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  return id.IsNull() ? gameObject().rotation() : sys->world().GetPose(id).rotation;
}

void Rigidbody::SetPosition(Vec3 p) {
  PhysicsSystem* sys = slot_ ? SystemOf(*this) : nullptr;
  if (!sys) {
    gameObject().SetPosition(p);
    return;
  }
  // Teleport takes a whole pose, so the current rotation is read back and passed along unchanged.
  sys->Teleport(*this, {p, rotation()});
}

void Rigidbody::SetRotation(Quat q) {
  PhysicsSystem* sys = slot_ ? SystemOf(*this) : nullptr;
  if (!sys) {
    gameObject().SetRotation(q);
    return;
  }
  sys->Teleport(*this, {position(), q});
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  if (id.IsNull() || isKinematic_) return;
  PhysicsWorld& w = sys->world();
  // With mass 2 and a vector of length 10, Force adds 10 N, Acceleration adds 20 N, Impulse
  // changes the velocity by 5 m/s and VelocityChange by 10 m/s. The last two show in velocity()
  // straight away.
  switch (mode) {
    case ForceMode::Force: w.AddForce(id, force); break;
    case ForceMode::Acceleration: w.AddForce(id, force * mass_); break;
    case ForceMode::Impulse: w.SetLinearVelocity(id, w.GetLinearVelocity(id) + force / mass_); break;
    case ForceMode::VelocityChange: w.SetLinearVelocity(id, w.GetLinearVelocity(id) + force); break;
  }
}

void Rigidbody::AddExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier) {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  if (id.IsNull() || isKinematic_) return;
  sys->world().AddExplosionForce(id, strength, centre, radius, upwardsModifier);
}

bool Rigidbody::IsSleeping() const {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  // WorldBase::IsAwake is false for anything but a dynamic body, so without the isKinematic_ test
  // a kinematic body would be reported as sleeping. An object with no body is not asleep either.
  return !id.IsNull() && !isKinematic_ && !sys->world().IsAwake(id);
}

void Rigidbody::Sleep() {
  // The worlds offer no forced sleep: a body at rest falls asleep by itself soon after.
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  if (id.IsNull() || isKinematic_) return;
  sys->world().SetLinearVelocity(id, {});
  sys->world().SetAngularVelocity(id, {});
}

void Rigidbody::WakeUp() {
  PhysicsSystem* sys;
  BodyId id = BodyIn(*this, sys);
  if (id.IsNull() || isKinematic_) return;
  // Setting a velocity wakes the body.
  sys->world().SetLinearVelocity(id, sys->world().GetLinearVelocity(id));
}

void Rigidbody::Awake() {}

void Rigidbody::OnEnable() {
  // slot_ is not tested here, unlike in OnDisable: 0 is the normal state before registering.
  if (PhysicsSystem* s = SystemOf(*this)) s->Register(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsSystem* s = slot_ ? SystemOf(*this) : nullptr) s->Unregister(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

}  // namespace plk
