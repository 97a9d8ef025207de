#pragma once
#include "platform/physics/Collider.h"

namespace plk {

// Axis of a capsule in its object's frame.
enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }  // end to end, caps included
  void SetHeight(float h);
  CapsuleAxis direction() const { return direction_; }
  void SetDirection(CapsuleAxis axis);
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c);
  ColliderDef Shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleAxis direction_ = CapsuleAxis::Y;
  Vec3 center_{};
};

}  // namespace plk
