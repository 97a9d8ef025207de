#pragma once
#include <cstdint>
#include <optional>

#include "platform/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace plk {

class Rigidbody;

// Base of the shapes. A collider belongs to the nearest Rigidbody on its object or an ancestor
// (a compound part of it). With none it is still geometry: the colliders under one hierarchy root
// (a stage) make one kinematic body that follows the root's transform and carries what rests on
// it, so a stage turned or tweened, even 29 degrees in one frame, keeps its balls. A sub-tree
// that moves within its root (an obstacle turned or slid by its own transform) becomes a body of
// its own from its first move: it sweeps and pushes balls, never passing through them. Every
// collider follows its object's world pose and lossy scale at every step; changing a setting
// rebuilds the shape before the next step.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // A trigger collides with nothing and reports bodies that overlap it.
  void SetIsTrigger(bool on);
  // Friction and bounce; none: the world's defaults.
  const std::optional<PhysicsMaterial>& material() const { return material_; }
  void SetMaterial(std::optional<PhysicsMaterial> m);
  // Report collision-enter to this object's components (off by default: costs a little).
  bool contactEvents() const { return contactEvents_; }
  void SetContactEvents(bool on);

  // The Rigidbody this collider is a part of, or null for a collider on still geometry.
  Rigidbody* attachedRigidbody() const;

  // Engine side.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The shape, unscaled, in the object's local frame (its centre is in localPose).
  virtual ColliderDef Shape() const = 0;

 protected:
  Collider();
  // A setting changed: rebuild the shape if it is in the world.
  void Rebuild();

 private:
  friend class PhysicsSystem;
  bool isTrigger_ = false;
  bool contactEvents_ = false;
  std::optional<PhysicsMaterial> material_;
  uint32_t slot_ = 0;  // the system's record of this collider; 0 = none
};

}  // namespace plk
