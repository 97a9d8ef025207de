#pragma once
#include "platform/physics/Collider.h"

namespace plk {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }  // before the object's scale (largest axis)
  void SetRadius(float r);
  Vec3 center() const { return center_; }  // object-local
  void SetCenter(Vec3 c);
  ColliderDef Shape() const override;

 private:
  float radius_ = 0.5f;
  Vec3 center_{};
};

}  // namespace plk
