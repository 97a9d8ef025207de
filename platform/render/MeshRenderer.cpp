/*
 * Holds what a renderer draws: a built-in mesh or generated data, where setting one clears the
 * other, and a material that is shared until material() makes a private copy.
 */
#include "platform/render/MeshRenderer.h"

namespace plk {

MeshRenderer::MeshRenderer(gfx::MeshId builtin, std::shared_ptr<gfx::Material> shared)
    : mesh_(builtin), material_(std::move(shared)) {}

MeshRenderer::MeshRenderer(std::shared_ptr<const gfx::MeshData> data, std::shared_ptr<gfx::Material> shared)
    : meshData_(std::move(data)), material_(std::move(shared)) {}

void MeshRenderer::SetMesh(gfx::MeshId builtin) {
  mesh_ = builtin;
  meshData_.reset();
}

void MeshRenderer::SetMeshData(std::shared_ptr<const gfx::MeshData> data) {
  meshData_ = std::move(data);
  mesh_ = 0;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<gfx::Material> m) {
  material_ = std::move(m);
  // The new material counts as shared again, so the next material() call copies it instead of
  // editing the caller's.
  ownsMaterial_ = false;
}

gfx::Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? std::make_shared<gfx::Material>(*material_) : std::make_shared<gfx::Material>();
    ownsMaterial_ = true;
  }
  return *material_;
}

}  // namespace plk
