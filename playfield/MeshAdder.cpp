/*
 * Makes an object collide with the shape it draws by copying its render mesh into a physics mesh;
 * without mesh data it logs a warning and adds no collider.
 */
#include "playfield/MeshAdder.h"

#include <memory>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"

void MeshAdder::Awake() {
  plk::GameObject& o = gameObject();
  auto* renderer = o.GetComponent<plk::MeshRenderer>();
  if (!renderer || !renderer->meshData()) {
    plk::Log::Warning("MeshAdder on \"" + o.name() + "\": the object has no mesh of its own to collide with");
    return;
  }
  auto mesh = std::make_shared<plk::PhysicsMesh>();
  // The drawing offset is added to each vertex so the collider lines up with the visible mesh.
  for (const auto& v : renderer->meshData()->vertices) mesh->vertices.push_back(v.position + renderer->meshOffset);
  mesh->indices = renderer->meshData()->indices;
  auto* collider = o.AddComponent<plk::MeshCollider>();
  collider->SetConvex(isConvex);
  collider->SetMesh(std::move(mesh));
}
