/*
 * Tests spheres against trigger volumes and turns the overlaps of one step into enter, stay and
 * leave events. A step runs BeginStep, then Touch for the pairs found in its sub-steps, then
 * Finish, which compares them with overlaps_ from the step before and replaces it.
 */
#include "platform/physics/TriggerTracker.h"

#include <algorithm>

namespace plk {
namespace {

// The trigger sits in the high half, so sorted keys group by trigger, then visitor.
uint64_t Key(uint32_t trigger, uint32_t visitor) { return (uint64_t(trigger) << 32) | visitor; }
uint32_t TriggerOf(uint64_t key) { return uint32_t(key >> 32); }
uint32_t VisitorOf(uint64_t key) { return uint32_t(key & 0xffffffffu); }

}  // namespace

bool SphereOverlaps(const TriggerVolume& v, Vec3 centre, float radius) {
  // The conjugate undoes the rotation only if the quaternion has unit length.
  Vec3 local = v.pose.rotation.Conjugate() * (centre - v.pose.position);
  switch (v.kind) {
    case ShapeType::Sphere: {
      float r = v.radius + radius;
      return local.LengthSq() < r * r;
    }
    case ShapeType::Capsule: {
      Vec3 onAxis{0, Clamp(local.y, -v.halfSegment, v.halfSegment), 0};
      float r = v.radius + radius;
      return (local - onAxis).LengthSq() < r * r;
    }
    default: {
      Vec3 h = v.halfExtents;
      Vec3 nearest{Clamp(local.x, -h.x, h.x), Clamp(local.y, -h.y, h.y), Clamp(local.z, -h.z, h.z)};
      // A centre inside the box is its own nearest point. The equality test makes it count even
      // with radius 0, where 0 < 0 fails.
      return (local - nearest).LengthSq() < radius * radius || nearest == local;
    }
  }
}

void VolumeBounds(const TriggerVolume& v, Vec3& centre, Vec3& half) {
  centre = v.pose.position;
  Vec3 h = v.halfExtents;
  if (v.kind == ShapeType::Sphere) h = {v.radius, v.radius, v.radius};
  if (v.kind == ShapeType::Capsule) h = {v.radius, v.radius + v.halfSegment, v.radius};
  float m[3][3];
  v.pose.rotation.ToMatrix(m);
  // Absolute matrix entries give the farthest reach along each world axis: a unit half-extent box
  // turned 45 degrees about y reaches about 1.41 along x.
  half = {std::abs(m[0][0]) * h.x + std::abs(m[0][1]) * h.y + std::abs(m[0][2]) * h.z,
          std::abs(m[1][0]) * h.x + std::abs(m[1][1]) * h.y + std::abs(m[1][2]) * h.z,
          std::abs(m[2][0]) * h.x + std::abs(m[2][1]) * h.y + std::abs(m[2][2]) * h.z};
}

void TriggerTracker::BeginStep() { seen_.clear(); }

void TriggerTracker::Touch(uint32_t trigger, uint32_t visitor, int substep) {
  seen_.push_back({Key(trigger, visitor), substep});
}

void TriggerTracker::Finish(const std::function<TriggerEvent(uint32_t, uint32_t)>& fill) {
  events_.enter.clear();
  events_.stay.clear();
  events_.leave.clear();
  // One entry per pair, keeping the first sub-step it was seen in.
  std::sort(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) {
    return a.key != b.key ? a.key < b.key : a.substep < b.substep;
  });
  seen_.erase(std::unique(seen_.begin(), seen_.end(),
                          [](const Seen& a, const Seen& b) { return a.key == b.key; }),
              seen_.end());
  std::vector<Seen> entered;
  size_t p = 0;
  // Both lists are sorted, so one pass pairs them: old {A, B} against seen {B, C} gives leave A,
  // stay B, enter C.
  for (const Seen& s : seen_) {
    while (p < overlaps_.size() && overlaps_[p] < s.key) {
      events_.leave.push_back(fill(TriggerOf(overlaps_[p]), VisitorOf(overlaps_[p])));
      ++p;
    }
    if (p < overlaps_.size() && overlaps_[p] == s.key) {
      events_.stay.push_back(fill(TriggerOf(s.key), VisitorOf(s.key)));
      ++p;
    } else {
      entered.push_back(s);
    }
  }
  for (; p < overlaps_.size(); ++p)
    events_.leave.push_back(fill(TriggerOf(overlaps_[p]), VisitorOf(overlaps_[p])));
  // Entries in the order they happened within the step.
  std::stable_sort(entered.begin(), entered.end(),
                   [](const Seen& a, const Seen& b) { return a.substep < b.substep; });
  for (const Seen& s : entered) events_.enter.push_back(fill(TriggerOf(s.key), VisitorOf(s.key)));
  // seen_ is still in key order, which the next merge relies on.
  overlaps_.clear();
  for (const Seen& s : seen_) overlaps_.push_back(s.key);
}

void TriggerTracker::Forget(uint32_t collider) {
  // Erasing keeps the remaining keys sorted, as Finish needs.
  std::erase_if(overlaps_, [collider](uint64_t key) {
    return TriggerOf(key) == collider || VisitorOf(key) == collider;
  });
}

}  // namespace plk
