/*
 * Supplies a box collider's shape, halving the edge lengths (1 gives 0.5), and rebuilds it after
 * each setter.
 */
#include "platform/physics/BoxCollider.h"

namespace plk {

void BoxCollider::SetSize(Vec3 s) {
  size_ = s;
  Rebuild();
}

void BoxCollider::SetCenter(Vec3 c) {
  center_ = c;
  Rebuild();
}

ColliderDef BoxCollider::Shape() const {
  ColliderDef d;
  d.shape = ShapeType::Box;
  d.halfExtents = size_ * 0.5f;
  d.localPose.position = center_;
  return d;
}

}  // namespace plk
