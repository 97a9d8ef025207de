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
#include "playfield/BallSkins.h"
#include "playfield/CoinSender.h"
#include "playfield/Doubler.h"
#include "playfield/ExtraBallSign.h"
#include "playfield/FieldAttachers.h"
#include "playfield/FieldResources.h"
#include "playfield/StageBuilder.h"
#include "playfield/TextSpam.h"

using plk::GameObject;

namespace {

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
  collider->SetRadius(0.5f);
  collider->SetMaterial(
      plk::PhysicsMaterial{PlayfieldResources::kBallFriction, PlayfieldResources::kBallBounce});
  ball->rigid = body;
  for (int id = 0; id < BallSkins::kCount; ++id) {
    GameObject* model = BallSkins::BuildModel(id, *o);
    model->SetActive(false);
    ball->ballTypes.push_back(model);
  }
  o->SetActive(true);
  return o;
}

GameObject* MakeTextSpam(GameObject* parent) {
  GameObject* o = NewRoot("textSpam", parent);
  o->AddComponent<TextSpam>();
  auto* t = o->AddComponent<plk::TextMesh>("+1", 0.12f);
  t->faceCamera = true;
  t->outlineWidth = 0.1f;
  t->outlineColor = {0.1f, 0.1f, 0.2f, 1};
  return o;
}

GameObject* MakeCoinSender(GameObject* parent) {
  GameObject* o = NewRoot("coinSender", parent);
  o->AddComponent<CoinSender>();
  auto coin = std::make_shared<plk::gfx::Material>(plk::Color{1, 0.8f, 0.15f, 1}, 0.9f);
  auto* r = o->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Coin, coin);
  r->meshScale = {100, 100, 100};  // the coin flies at a scale of 0.0003 to 0.0006
  return o;
}

GameObject* MakeExtraBallSign(GameObject* parent) {
  GameObject* o = NewRoot("extraBallSign", parent);
  o->AddComponent<ExtraBallSign>();
  auto* t = o->AddComponent<plk::TextMesh>("EXTRA BALL!", 1.0f);
  t->color = {1, 0.85f, 0.2f, 1};
  t->outlineWidth = 0.12f;
  t->outlineColor = {0.35f, 0.1f, 0, 1};
  o->SetActive(true);
  return o;
}

void RegisterAttachers() {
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
  });
}

}  // namespace

void PlayfieldResources::Register() {
  plk::Resources::Register("Sphere", MakeSphere);
  plk::Resources::Register("textSpam", MakeTextSpam);
  plk::Resources::Register("coinSender", MakeCoinSender);
  plk::Resources::Register("extraBallSign", MakeExtraBallSign);
  RegisterFieldResources();
  RegisterAttachers();
  RegisterFieldAttachers();
  StageBuilder::RegisterStageResources();
}
