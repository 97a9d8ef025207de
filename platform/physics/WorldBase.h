#pragma once
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerTracker.h"

namespace plk {

struct BodyRecord {
  uint32_t generation = 0;
  bool alive = false;
  BodyDef def;      // type, flags, mass, damping and user value as they are now
  Pose pose;        // authoritative only while the body has no engine object
  bool inEngine = false;
  bool hasTarget = false;
  bool uncarried = false;  // placed for after the next Step's carrying, so not carried by it
  Pose target;
  Vec3 force;       // newtons, applied over the next Step
  std::vector<uint32_t> colliders;
  float reach = 0;  // farthest solid collider point from the body origin, m
  float minRadius = 0;  // smallest solid collider's inner radius, m (0 = none)
  bool massStale = false;  // its colliders or mass changed since the engine last took its mass
};

struct ColliderRecord {
  uint32_t generation = 0;
  bool alive = false;
  uint32_t body = 0;
  ColliderDef def;
  bool inEngine = false;
  Vec3 boundCentre;  // bounding sphere in body space, scaled
  float boundRadius = 0;
  float innerRadius = 0;  // radius of the largest sphere the shape surely contains
};

// The engine-independent half of a world: ids, records, sub-step planning, kinematic sweeps,
// forces, explosions, trigger tests and event lists. A backend supplies the Engine* hooks; it
// sees only enabled bodies and solid colliders (triggers are tested here, cheaply).
class WorldBase : public PhysicsWorld {
 public:
  explicit WorldBase(const WorldDef& def);

  BodyId CreateBody(const BodyDef& def) override;
  void DestroyBody(BodyId body) override;
  bool IsValid(BodyId body) const override;
  ColliderId CreateCollider(BodyId body, const ColliderDef& def) override;
  void DestroyCollider(ColliderId collider) override;
  bool IsValid(ColliderId collider) const override;
  BodyId GetBody(ColliderId collider) const override;
  void SetScale(ColliderId collider, Vec3 scale) override;
  void SetMaterial(ColliderId collider, std::optional<PhysicsMaterial> material) override;
  uint64_t GetUserData(ColliderId collider) const override;

  void SetType(BodyId body, BodyType type) override;
  BodyType GetType(BodyId body) const override;
  void SetEnabled(BodyId body, bool enabled) override;
  bool IsEnabled(BodyId body) const override;
  void SetContinuous(BodyId body, bool continuous) override;
  void SetMass(BodyId body, float mass) override;
  float GetMass(BodyId body) const override;
  void SetUserData(BodyId body, uint64_t value) override;
  uint64_t GetUserData(BodyId body) const override;

  Pose GetPose(BodyId body) const override;
  void SetPose(BodyId body, const Pose& pose) override;
  void SetPoseAfterCarry(BodyId body, const Pose& pose) override;
  void SetKinematicTarget(BodyId body, const Pose& pose) override;
  Vec3 GetLinearVelocity(BodyId body) const override;
  void SetLinearVelocity(BodyId body, Vec3 velocity) override;
  Vec3 GetAngularVelocity(BodyId body) const override;
  void SetAngularVelocity(BodyId body, Vec3 velocity) override;
  void AddForce(BodyId body, Vec3 force) override;
  void AddExplosionForce(BodyId body, float strength, Vec3 centre, float radius,
                         float upwardsModifier) override;
  bool IsAwake(BodyId body) const override;

  void SetGravity(Vec3 gravity) override;
  Vec3 GetGravity() const override { return gravity_; }

  void Step(float dt) override;
  const TriggerEvents& GetTriggerEvents() const override { return triggers_.Events(); }
  std::span<const ContactBeginEvent> GetContactBeginEvents() const override { return contactBegins_; }
  StepStats LastStepStats() const override { return stats_; }

 protected:
  // Backends call this from EngineStep for a touching pair of solid colliders where at least one
  // asked for contact events.
  void ReportTouch(uint32_t colliderA, uint32_t colliderB, Vec3 point, float approachSpeed);
  // Destroys every body; a backend's destructor calls it while its engine still exists.
  void DestroyAll();

  const BodyRecord& Body(uint32_t index) const { return bodies_[index]; }
  const ColliderRecord& Collider(uint32_t index) const { return colliders_[index]; }
  const PhysicsMaterial& MaterialOf(uint32_t collider) const;
  const WorldDef& Def() const { return def_; }
  // Backends add what they can tell apart to the stats of the Step in progress.
  StepStats& CurrentStats() { return current_; }

  // An enabled body gets an engine object of its type at the record's pose and velocities,
  // then its solid colliders, then EngineUpdateMass.
  virtual void EngineCreateBody(uint32_t body, Vec3 linearVelocity, Vec3 angularVelocity) = 0;
  virtual void EngineDestroyBody(uint32_t body) = 0;  // its colliders are removed first
  virtual void EngineAddCollider(uint32_t collider) = 0;
  virtual void EngineRemoveCollider(uint32_t collider) = 0;
  virtual void EngineUpdateMass(uint32_t body) = 0;
  virtual void EngineUpdateMaterial(uint32_t collider) = 0;
  virtual void EngineUpdateContinuous(uint32_t body) = 0;
  virtual Pose EngineGetPose(uint32_t body) const = 0;
  virtual void EngineSetPose(uint32_t body, const Pose& pose) = 0;
  virtual Vec3 EngineGetVelocity(uint32_t body, bool angular) const = 0;
  virtual void EngineSetVelocity(uint32_t body, Vec3 velocity, bool angular) = 0;
  // Moves a kinematic body from `from` to `to` over the next sub-step of h seconds.
  virtual void EngineDriveKinematic(uint32_t body, const Pose& from, const Pose& to, float h) = 0;
  virtual void EngineApplyForce(uint32_t body, Vec3 force) = 0;  // for the next sub-step only
  virtual void EngineStep(float h) = 0;
  virtual bool EngineIsAwake(uint32_t body) const = 0;
  virtual void EngineWake(uint32_t body) = 0;  // a sleeping dynamic body
  virtual void EngineSetGravity(Vec3 gravity) = 0;

 private:
  BodyRecord& LiveBody(BodyId id);
  const BodyRecord& LiveBody(BodyId id) const;
  ColliderRecord& LiveCollider(ColliderId id);
  const ColliderRecord& LiveCollider(ColliderId id) const;
  void AddToEngine(uint32_t body, Vec3 linearVelocity, Vec3 angularVelocity);
  void RemoveFromEngine(uint32_t body);
  void WakeAround(uint32_t body, float reach);
  void ShapeChanged(uint32_t body, float oldReach);
  void RefreshBounds(uint32_t body);
  void ComputeColliderBounds(ColliderRecord& c) const;
  void MassChanged(uint32_t body);
  void UpdateStaleMasses();
  void CarryRiders();
  int PlanSubsteps(float dt, const std::vector<std::pair<uint32_t, Pose>>& sweeps);
  float SmallestDynamicRadius();
  void TestTriggers(int substep);
  void CollectContactBegins();
  void ForgetTouches(uint32_t collider);

  WorldDef def_;
  Vec3 gravity_;
  std::vector<BodyRecord> bodies_;
  std::vector<ColliderRecord> colliders_;
  std::vector<uint32_t> freeBodies_;
  std::vector<uint32_t> freeColliders_;
  std::vector<uint32_t> triggerColliders_;  // live trigger colliders, any order
  std::vector<uint32_t> staleMasses_;       // bodies whose mass the engine takes at the next Step
  struct Visitor {  // a dynamic body's solid collider as the sphere around it, this sub-step
    Vec3 centre;
    float radius;
    uint32_t collider, body;
  };
  std::vector<Visitor> visitors_;
  bool smallestRadiusDirty_ = true;
  bool clearing_ = false;  // DestroyAll: nothing is left to wake
  float smallestRadius_ = 0;
  TriggerTracker triggers_;
  std::vector<uint64_t> touching_;       // pairs touching in the last step, sorted
  std::vector<uint64_t> touchingNow_;    // pairs reported during this step
  std::vector<ContactBeginEvent> pendingBegins_;
  std::vector<ContactBeginEvent> contactBegins_;
  StepStats stats_;
  StepStats current_;
};

}  // namespace plk
