/*
 * Supplies the factory for the "LockCool" object, a floating word with a dark outline, and
 * registers it by name. The object is handed over inactive, with its holder and text already
 * wired.
 */
#include "playfield/FieldResources.h"

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/render/TextMesh.h"
#include "playfield/LockCool.h"

namespace {
constexpr float kPraiseHeight = 0.09f;  // world units: a word about as tall as a gate label

plk::GameObject* MakeLockCool(plk::GameObject* parent) {
  plk::Scene* scene = plk::Scene::Current();
  // Without a current scene there is nowhere to create the object, so the caller must be ready for
  // null.
  if (!scene) return nullptr;
  plk::GameObject* root = scene->CreateObject("LockCool", parent);
  root->SetActive(false);  // BeginMe shows it
  auto* cool = root->AddComponent<LockCool>();
  plk::GameObject* holder = scene->CreateObject("lockHolder", root);
  auto* text = holder->AddComponent<plk::TextMesh>("", kPraiseHeight);
  text->outlineColor = {0.1f, 0.1f, 0.2f, 1};
  text->outlineWidth = 0.12f;
  text->faceCamera = true;
  cool->lockHolder = holder;
  cool->lockTxt = text;
  return root;
}
}  // namespace

void RegisterFieldResources() { plk::Resources::Register("LockCool", MakeLockCool); }
