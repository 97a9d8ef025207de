#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace plk {

// A trigger's volume in world space, tested against the bounding spheres of dynamic colliders.
struct TriggerVolume {
  ShapeType kind = ShapeType::Box;  // Sphere, Box or Capsule (meshes are given as their box)
  Pose pose;                        // world
  Vec3 halfExtents;                 // box
  float radius = 0;                 // sphere, capsule
  float halfSegment = 0;            // capsule: half the distance between the cap centres, along y
};

bool SphereOverlaps(const TriggerVolume& volume, Vec3 centre, float radius);
// World-space box that holds the volume: centre and half size.
void VolumeBounds(const TriggerVolume& volume, Vec3& centre, Vec3& half);

// Pairs of (trigger collider, visitor collider) slots seen overlapping during a step, diffed
// against the previous step into enter, stay and leave lists.
class TriggerTracker {
 public:
  void BeginStep();
  void Touch(uint32_t trigger, uint32_t visitor, int substep);
  // Builds the events; `fill` turns a pair into an event with ids and user values.
  void Finish(const std::function<TriggerEvent(uint32_t trigger, uint32_t visitor)>& fill);
  // Ends every overlap of this collider slot at once, with no leave event later.
  void Forget(uint32_t collider);
  const TriggerEvents& Events() const { return events_; }
  size_t OverlapCount() const { return overlaps_.size(); }

 private:
  struct Seen {
    uint64_t key;
    int substep;
  };
  std::vector<Seen> seen_;
  std::vector<uint64_t> overlaps_;  // sorted pair keys of the last step
  TriggerEvents events_;
};

}  // namespace plk
