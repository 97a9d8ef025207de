#pragma once
#include <memory>
#include <span>

#include "platform/physics/PhysicsTypes.h"

namespace plk {

// One simulated world. It owns every body and collider; callers hold ids. Calls with an id that
// is no longer valid are programmer errors (asserted) except IsValid. Events of a Step are read
// after it and stay valid until the next Step.
class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  virtual PhysicsBackend Backend() const = 0;

  virtual BodyId CreateBody(const BodyDef& def) = 0;
  // Destroys the body's colliders too; their overlaps end without leave events.
  virtual void DestroyBody(BodyId body) = 0;
  virtual bool IsValid(BodyId body) const = 0;

  virtual ColliderId CreateCollider(BodyId body, const ColliderDef& def) = 0;
  virtual void DestroyCollider(ColliderId collider) = 0;
  virtual bool IsValid(ColliderId collider) const = 0;
  virtual BodyId GetBody(ColliderId collider) const = 0;
  virtual void SetScale(ColliderId collider, Vec3 scale) = 0;
  // No material: the world's default friction and bounce apply.
  virtual void SetMaterial(ColliderId collider, std::optional<PhysicsMaterial> material) = 0;
  virtual uint64_t GetUserData(ColliderId collider) const = 0;

  // Switching type starts the body from rest.
  virtual void SetType(BodyId body, BodyType type) = 0;
  virtual BodyType GetType(BodyId body) const = 0;
  // Disabling ends the body's overlaps without leave events; enabling starts it from rest.
  virtual void SetEnabled(BodyId body, bool enabled) = 0;
  virtual bool IsEnabled(BodyId body) const = 0;
  virtual void SetContinuous(BodyId body, bool continuous) = 0;
  virtual void SetMass(BodyId body, float mass) = 0;
  virtual float GetMass(BodyId body) const = 0;
  virtual void SetUserData(BodyId body, uint64_t value) = 0;
  virtual uint64_t GetUserData(BodyId body) const = 0;

  virtual Pose GetPose(BodyId body) const = 0;
  // Teleports: no sweep, no push. Cancels a pending kinematic target.
  virtual void SetPose(BodyId body, const Pose& pose) = 0;
  // A teleport to where the body must be once the carriers have moved in the next Step: that
  // Step does not carry it (its pose was worked out from where its stage is going).
  virtual void SetPoseAfterCarry(BodyId body, const Pose& pose) = 0;
  // Kinematic bodies: reached at the end of the next Step, sweeping through it so that dynamic
  // bodies in the way are carried and pushed.
  virtual void SetKinematicTarget(BodyId body, const Pose& pose) = 0;

  virtual Vec3 GetLinearVelocity(BodyId body) const = 0;
  virtual void SetLinearVelocity(BodyId body, Vec3 velocity) = 0;
  virtual Vec3 GetAngularVelocity(BodyId body) const = 0;
  virtual void SetAngularVelocity(BodyId body, Vec3 velocity) = 0;
  // A force in newtons at the centre of mass, in world axes, applied over the whole next Step
  // (so the change of velocity is force / mass * dt). Calls add up.
  virtual void AddForce(BodyId body, Vec3 force) = 0;
  // A blast at `centre`: a force of `strength` newtons over the next Step, falling linearly to
  // zero at `radius` from the centre, along the line from the centre (moved down by
  // `upwardsModifier`) to the body. Nothing beyond the radius.
  virtual void AddExplosionForce(BodyId body, float strength, Vec3 centre, float radius,
                                 float upwardsModifier) = 0;
  virtual bool IsAwake(BodyId body) const = 0;

  virtual void SetGravity(Vec3 gravity) = 0;
  virtual Vec3 GetGravity() const = 0;

  // Advances by dt seconds, cut into sub-steps (see WorldDef).
  virtual void Step(float dt) = 0;
  virtual const TriggerEvents& GetTriggerEvents() const = 0;
  virtual std::span<const ContactBeginEvent> GetContactBeginEvents() const = 0;
  virtual StepStats LastStepStats() const = 0;
};

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld(PhysicsBackend backend, const WorldDef& def = {});
// The engine the game runs on.
PhysicsBackend DefaultPhysicsBackend();
const char* PhysicsBackendName(PhysicsBackend backend);

}  // namespace plk
