/*
 * Turns a shared mesh and a convex flag into the shape definition that physics attaches.
 */
#include "platform/physics/MeshCollider.h"

namespace plk {

void MeshCollider::SetMesh(std::shared_ptr<const PhysicsMesh> mesh) {
  mesh_ = std::move(mesh);
  Rebuild();
}

void MeshCollider::SetConvex(bool on) {
  convex_ = on;
  Rebuild();
}

ColliderDef MeshCollider::Shape() const {
  ColliderDef d;
  d.shape = convex_ ? ShapeType::ConvexMesh : ShapeType::TriangleMesh;
  // May be null or empty; Attach then creates no collider.
  d.mesh = mesh_;
  return d;
}

}  // namespace plk
