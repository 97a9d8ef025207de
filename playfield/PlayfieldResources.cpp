/*
 * Fills the lookup tables that the play field is created from: makers by resource path, and
 * attachers by component name. Nothing is built at registration; a stage's maker runs later, and
 * the builder then looks up each attacher by name, so registration has to come before the first
 * stage is built.
 */
#include "playfield/PlayfieldResources.h"

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/Doubler.h"
#include "playfield/FieldAttachers.h"
#include "playfield/FieldResources.h"
#include "playfield/StageBuilder.h"

using plk::GameObject;

namespace {

// The object starts inactive so that its maker can finish adding and configuring components; the
// maker must switch it on itself.
GameObject* NewRoot(const char* name, GameObject* parent) {
  GameObject* o = plk::Scene::Current()->CreateObject(name, parent);
  o->SetActive(false);
  return o;
}

GameObject* MakeSphere(GameObject* parent) {
  GameObject* o = NewRoot("Sphere", parent);
  o->SetLocalScale({0.05f, 0.05f, 0.05f});
  Ball* ball = o->AddComponent<Ball>();
  auto* body = o->AddComponent<plk::Rigidbody>();
  body->SetMass(PlayfieldResources::kBallMass);
  body->SetDrag(0.05f);
  body->SetAngularDrag(0.3f);
  body->SetCollisionDetectionMode(plk::CollisionDetectionMode::ContinuousDynamic);
  auto* collider = o->AddComponent<plk::SphereCollider>();
  // In local units, so the object's scale applies: 0.5 * 0.05 gives 0.025, the same as
  // kBallRadius.
  collider->SetRadius(0.5f);
  collider->SetMaterial(
      plk::PhysicsMaterial{PlayfieldResources::kBallFriction, PlayfieldResources::kBallBounce});
  ball->rigid = body;  // its skin's model is built by the first SetType
  o->SetActive(true);
  return o;
}

void RegisterAttachers() {
  // The builder calls this only for a piece whose `doubler` is set, so the dereferences below
  // hold. It runs after the piece's shape is built, so a gate's children can already be found by
  // name; a piece of another kind may lack them, hence the null checks.
  StageBuilder::RegisterAttacher("Doubler", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    Doubler* g = o.AddComponent<Doubler>();
    g->doubleAmt = d.doubler->doubleAmt;
    g->forceSize = d.doubler->forceSize;
    g->doublerImage = o.FindChild("Shower/Panel")
                          ? o.FindChild("Shower/Panel")->GetComponent<plk::MeshRenderer>()
                          : nullptr;
    g->doubleShower = o.FindChild("Shower");
    if (GameObject* label = o.FindChild("Shower/Label")) g->doubleTxt = label->GetComponent<plk::TextMesh>();
    if (GameObject* sparks = o.FindChild("Sparks")) g->sparks = sparks->GetComponent<plk::ParticleEmitter>();
    if (GameObject* splits = o.FindChild("SplitSparks")) g->splitSparks = splits->GetComponent<plk::ParticleEmitter>();
  });
}

}  // namespace

void PlayfieldResources::Register() {
  plk::Resources::Register("Sphere", MakeSphere);
  RegisterFieldResources();
  RegisterAttachers();
  RegisterFieldAttachers();
  StageBuilder::RegisterStageResources();
}
