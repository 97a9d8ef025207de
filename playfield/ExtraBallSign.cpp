/*
 * Builds the extra ball sign from a plate, an arrow, a label and a spark emitter, then pops it up
 * and removes it. Create only assembles the object at full scale; Show brings it to its display
 * size and fires the emitter that Create stored in blaster. Kill ends the sign for good, so
 * showing one again needs a new Create.
 */
#include "playfield/ExtraBallSign.h"

#include <memory>

#include "common/TweenOpts.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/MeshShapes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"

void ExtraBallSign::Show() {
  plk::GameObject& self = gameObject();
  // The zero-length tween hides the sign at once, so a repeated Show grows from nothing again;
  // OutBack swells slightly past 0.1 before settling.
  plk::Tween::Scale(&self, {0, 0, 0}, 0);
  plk::Tween::Scale(&self, plk::Vec3{1, 1, 1} * kShownScale, 0.3, TweenOpts::Eased(plk::Ease::OutBack));
  if (blaster) blaster->Play();
}

void ExtraBallSign::Kill() {
  // The growth tween may still be running within 0.3 s of Show, so it is stopped before its target
  // goes.
  plk::Tween::Cancel(&gameObject());
  plk::Scene::Destroy(&gameObject());
}

namespace {
std::shared_ptr<const plk::gfx::MeshData> Mesh(plk::gfx::MeshData data) {
  return std::make_shared<const plk::gfx::MeshData>(std::move(data));
}
}  // namespace

// Built at scale 1 for a sign shown at kShownScale: ten times the size it reads at.
plk::GameObject* ExtraBallSign::Create(plk::GameObject* parent) {
  plk::Scene* scene = plk::Scene::Current();
  if (!scene) return nullptr;
  // Built on the first call that has a scene, then shared by every later sign. The 4.2-wide plate
  // shows at 0.42 units.
  static const auto plate = Mesh(plk::gfx::MeshShapes::RoundedBlock({4.2f, 1.3f, 0.25f}, 0.5f, 4));
  static const auto arrow = Mesh(plk::gfx::MeshShapes::Funnel(0.5f, 0.0f, 0.8f, 0.2f, 16));
  static const auto orange = std::make_shared<plk::gfx::Material>(plk::Color{1.0f, 0.55f, 0.1f, 1}, 0.7f);

  plk::GameObject* root = scene->CreateObject("extraBallSign", parent);
  ExtraBallSign* sign = root->AddComponent<ExtraBallSign>();
  plk::GameObject* body = scene->CreateObject("Plate", root);
  body->SetLocalPosition({0, 0, 1.4f});
  body->AddComponent<plk::MeshRenderer>(plate, orange);
  plk::GameObject* tip = scene->CreateObject("Arrow", root);
  tip->SetLocalPosition({0, 0, 0.45f});
  tip->SetLocalEulerAngles({-90, 0, 0});
  tip->AddComponent<plk::MeshRenderer>(arrow, orange);
  plk::GameObject* label = scene->CreateObject("Label", body);
  label->SetLocalPosition({0, 0, -0.2f});
  plk::TextMesh* text = label->AddComponent<plk::TextMesh>("EXTRA BALL", 0.8f);
  text->outlineColor = {0.45f, 0.15f, 0.0f, 1};
  text->outlineWidth = 0.14f;
  text->faceCamera = true;
  // Without a localizer hook the English text set above stays.
  if (gv::links.localizeText) gv::links.localizeText(text, "EXTRA_BALL_SIGN");
  sign->blaster = root->AddComponent<plk::ParticleEmitter>(plk::ParticlePreset::Sparks);
  return root;
}
