#pragma once
#include "platform/physics/Collider.h"

namespace plk {

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }  // full edge lengths before the object's scale
  void SetSize(Vec3 s);
  Vec3 center() const { return center_; }  // object-local
  void SetCenter(Vec3 c);
  ColliderDef Shape() const override;

 private:
  Vec3 size_{1, 1, 1};
  Vec3 center_{};
};

}  // namespace plk
