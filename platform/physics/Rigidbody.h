#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {

class PhysicsSystem;

// How AddForce acts.
enum class ForceMode {
  Force,           // newtons, applied over the next step (mass-scaled); the default
  Acceleration,    // m/s², over the next step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

enum class CollisionDetectionMode {
  Discrete,
  Continuous,         // never passes still or kinematic geometry at any speed
  ContinuousDynamic,  // same as Continuous here
};

// A simulated body on its object. The colliders on the object and on its children (down to the
// next Rigidbody) are its compound parts. Settings may be changed at any time; velocities,
// forces and poses need the object active in a scene with a PhysicsSystem (they are kept and
// applied when the body is made, or ignored for forces).
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }  // kg
  void SetMass(float kg);
  bool isKinematic() const { return isKinematic_; }
  // Kinematic: moved only by its object's transform, pushing dynamic bodies on the way; one
  // with no body above it in the hierarchy (a stage) also carries what rests on it.
  void SetIsKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  CollisionDetectionMode collisionDetectionMode() const { return mode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  float drag() const { return drag_; }  // 1/s linear damping
  void SetDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }  // 1/s
  void SetAngularDrag(float perSecond);

  Vec3 velocity() const;  // m/s, world axes
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // rad/s, world axes
  void SetAngularVelocity(Vec3 w);

  // World pose of the body (equal to its object's after each step).
  Vec3 position() const;
  Quat rotation() const;
  // Teleports body and object.
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // A blast of `strength` newtons over the next step, falling linearly to zero at `radius` from
  // `centre`, pushing away from the centre lowered by `upwardsModifier` (so it throws up).
  void AddExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier = 0);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // Engine side.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;
  void Remake();
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  CollisionDetectionMode mode_ = CollisionDetectionMode::Discrete;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vec3 pendingVelocity_{};
  Vec3 pendingAngularVelocity_{};
  uint32_t slot_ = 0;  // the system's record of this body; 0 = none
};

}  // namespace plk
