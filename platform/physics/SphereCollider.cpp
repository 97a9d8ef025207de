/*
 * Holds a sphere's radius and local centre, calls Rebuild after either changes, and describes them
 * as a ColliderDef in Shape.
 */
#include "platform/physics/SphereCollider.h"

#include <cassert>

namespace plk {

void SphereCollider::SetRadius(float r) {
  assert(r >= 0 && "a sphere's radius cannot be negative");
  radius_ = r;
  Rebuild();
}

void SphereCollider::SetCenter(Vec3 c) {
  center_ = c;
  Rebuild();
}

ColliderDef SphereCollider::Shape() const {
  ColliderDef d;
  d.shape = ShapeType::Sphere;
  d.radius = radius_;
  d.localPose.position = center_;
  return d;
}

}  // namespace plk
