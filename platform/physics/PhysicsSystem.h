#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace plk {

class Scene;
class GameObject;
class Collider;
class Rigidbody;
class PhysicsWorld;

// The physics of one running scene: owns its world and keeps it in step with the scene's
// objects. Install it once per scene; it lives as long as the scene's frame hooks.
//
// Each fixed step (Time::fixedDeltaTime, set to one 60 Hz frame on install; the world cuts it
// into finer sub-steps wherever something moves fast):
//   1. bodies whose object moved since the last step (poseVersion) take the new pose: kinematic
//      ones as a swept target (they carry and push what touches them); dynamic ones teleport
//      when their own local pose was set (an ancestor's motion reaches a dynamic body only
//      through the geometry that carries it, so balls under a stage ride it physically);
//      colliders follow their object's lossy scale;
//   2. the world steps;
//   3. dynamic bodies write their pose back into their object's world pose.
// After each step, trigger enter/stay/exit and collision-enter go to the enabled components of
// BOTH objects, only while both are active and neither is destroyed.
class PhysicsSystem {
 public:
  // Creates the scene's physics and adds its frame hooks. Asserts if the scene has one already.
  // Colliders and bodies already active in the scene join at once. Sets Time::fixedDeltaTime.
  static PhysicsSystem& Install(Scene& scene, const WorldDef& def = {});
  // Install with a chosen engine (benchmarks and engine comparisons).
  static PhysicsSystem& Install(Scene& scene, PhysicsBackend backend, const WorldDef& def);
  // The physics of `scene`, or null when none was installed.
  static PhysicsSystem* Of(const Scene* scene);

  ~PhysicsSystem();
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  Vec3 gravity() const;
  void SetGravity(Vec3 g);

  // Every active collider whose bounding sphere reaches within `radius` of `centre` (triggers
  // included): a coarse, cheap test, for blasts and debug tools.
  void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out) const;

  // Counts for the debug overlay and benchmarks.
  int bodyCount() const;
  int colliderCount() const;  // live colliders, each a part of one body
  int peakContacts() const;    // the most contact points of one step so far
  StepStats lastStepStats() const;
  // Wall time of the fixed steps of the last frame, s: sync in, world step, write back. The
  // reactions they deliver are the game's time, not counted here. Reset by ResetFrameSeconds.
  double frameStepSeconds() const;
  void ResetFrameSeconds();

  // One fixed step now, as the scene's hooks run it: sync in, step, sync out, reactions.
  void FixedStep(double dt);

  // Engine side: the components below call these from their reactions and setters.
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(Collider& c);
  void Unregister(Collider& c);
  // A collider's shape or flags changed: rebuilt before the next step.
  void Rebuild(Collider& c);
  void ApplyMaterial(Collider& c);
  // A body setting changed (type, mass, drag, detection mode).
  void ApplySettings(Rigidbody& rb);
  // The body of a registered Rigidbody, made now if it waits; null when it has none.
  BodyId BodyOf(const Rigidbody& rb) const;
  // Moves body and object at once, without a sweep.
  void Teleport(Rigidbody& rb, const Pose& pose);
  PhysicsWorld& world();

 private:
  class Impl;
  static uint32_t SlotOf(const Rigidbody& rb);
  explicit PhysicsSystem(Scene& scene, PhysicsBackend backend, const WorldDef& def);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plk
