#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/MeshData.h"

namespace plk {

// Draws one mesh at its object's pose: a built-in mesh or a content-generated MeshData (uploaded
// by the RenderSystem the first time it is drawn). Renderers that share one material and one mesh
// are drawn together as one instanced batch.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(gfx::MeshId builtin, std::shared_ptr<gfx::Material> shared = nullptr);
  MeshRenderer(std::shared_ptr<const gfx::MeshData> data, std::shared_ptr<gfx::Material> shared = nullptr);

  // Built-in mesh (gfx::BuiltinMesh); clears any generated mesh.
  void SetMesh(gfx::MeshId builtin);
  // Generated mesh, shared by every renderer given the same pointer; clears the built-in one.
  void SetMeshData(std::shared_ptr<const gfx::MeshData> data);
  gfx::MeshId mesh() const { return mesh_; }
  const std::shared_ptr<const gfx::MeshData>& meshData() const { return meshData_; }

  // The material this renderer reads. Changing a shared material changes every renderer using it.
  // Null draws white.
  void SetSharedMaterial(std::shared_ptr<gfx::Material> m);
  const std::shared_ptr<gfx::Material>& sharedMaterial() const { return material_; }
  // This renderer's own material: the first call copies the shared one and uses the copy from then
  // on, so a gate can recolour itself without touching its siblings.
  gfx::Material& material();
  bool hasOwnMaterial() const { return ownsMaterial_; }

  // Extra scale after the object's own (a sphere mesh of diameter 1 drawn at a ball's radius).
  Vec3 meshScale{1, 1, 1};
  // Local offset of the mesh from the object's origin.
  Vec3 meshOffset{0, 0, 0};

 private:
  gfx::MeshId mesh_ = 0;
  std::shared_ptr<const gfx::MeshData> meshData_;
  std::shared_ptr<gfx::Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace plk
