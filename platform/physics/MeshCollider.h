#pragma once
#include <memory>

#include "platform/physics/Collider.h"

namespace plk {

// Vertices in the object's local space, three indices per triangle. Shared: content code builds
// a mesh once and hands it to every collider that uses it.
using PhysicsMesh = MeshData;

class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const PhysicsMesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const PhysicsMesh> mesh);
  // Convex: the hull of the vertices (may be dynamic or a trigger). Otherwise the triangles
  // themselves (still or kinematic geometry only).
  bool convex() const { return convex_; }
  void SetConvex(bool on);
  ColliderDef Shape() const override;

 private:
  std::shared_ptr<const PhysicsMesh> mesh_;
  bool convex_ = false;
};

}  // namespace plk
