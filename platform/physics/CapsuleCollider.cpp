/*
 * Holds a capsule's dimensions, axis and centre, rebuilds after each setter, and describes the
 * shape as a y capsule turned onto its axis.
 */
#include "platform/physics/CapsuleCollider.h"

namespace plk {

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  Rebuild();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  Rebuild();
}

void CapsuleCollider::SetDirection(CapsuleAxis axis) {
  direction_ = axis;
  Rebuild();
}

void CapsuleCollider::SetCenter(Vec3 c) {
  center_ = c;
  Rebuild();
}

ColliderDef CapsuleCollider::Shape() const {
  ColliderDef d;
  d.shape = ShapeType::Capsule;
  d.radius = radius_;
  d.height = height_;
  d.localPose.position = center_;
  // The world's capsules lie along y: turn them onto the chosen axis.
  if (direction_ == CapsuleAxis::X) d.localPose.rotation = Quat::AxisAngle({0, 0, 1}, 90);
  // A quarter turn about x takes y to z; the one about z takes y to -x, equally good for a
  // symmetric capsule.
  if (direction_ == CapsuleAxis::Z) d.localPose.rotation = Quat::AxisAngle({1, 0, 0}, 90);
  return d;
}

}  // namespace plk
