#include "playfield/PlayfieldResources.h"

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/BallSkins.h"
#include "playfield/CoinSender.h"
#include "playfield/Doubler.h"
#include "playfield/ExtraBallSign.h"
#include "playfield/FieldResources.h"
#include "playfield/FlipScaleMesh.h"
#include "playfield/ForceArrow.h"
#include "playfield/ForceMover.h"
#include "playfield/GoalTrigger.h"
#include "playfield/Key.h"
#include "playfield/LockZone.h"
#include "playfield/StageBuilder.h"
#include "playfield/StaticMover.h"
#include "playfield/Teleporter.h"
#include "playfield/TextSpam.h"
#include "platform/render/MeshRenderer.h"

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
  collider->SetMaterial(plk::PhysicsMaterial{PlayfieldResources::kBallFriction, PlayfieldResources::kBallBounce});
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

// A flat chevron on the zone's floor pointing along +z.
std::shared_ptr<const plk::gfx::MeshData> ArrowMesh() {
  static const auto mesh = [] {
    plk::gfx::MeshBuilder b;
    b.AddFlatTriangle({-0.04f, 0, -0.02f}, {0, 0, 0.03f}, {0.04f, 0, -0.02f});
    return std::make_shared<const plk::gfx::MeshData>(b.Take());
  }();
  return mesh;
}

void RegisterAttachers() {
  StageBuilder::RegisterAttacher("Doubler", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    Doubler* g = o.AddComponent<Doubler>();
    g->doubleAmt = d.doubler->doubleAmt;
    g->forceSize = d.doubler->forceSize;
    g->doublerImage = o.FindChild("Shower/Panel") ? o.FindChild("Shower/Panel")->GetComponent<plk::MeshRenderer>()
                                                  : nullptr;
    g->doubleShower = o.FindChild("Shower");
    if (GameObject* label = o.FindChild("Shower/Label")) g->doubleTxt = label->GetComponent<plk::TextMesh>();
    if (GameObject* sparks = o.FindChild("Sparks")) g->sparks = sparks->GetComponent<plk::ParticleEmitter>();
  });
  // The mechanisms' components with their authored fields and the parts the builder made.
  StageBuilder::RegisterAttacherIfMissing("GoalTrigger", [](GameObject& o, const PieceDef&, StageBuildContext&) {
    o.AddComponent<GoalTrigger>();
  });
  StageBuilder::RegisterAttacherIfMissing("Key", [](GameObject& o, const PieceDef&, StageBuildContext&) {
    o.AddComponent<Key>();
  });
  StageBuilder::RegisterAttacherIfMissing("LockZone", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    LockZone* z = o.AddComponent<LockZone>();
    z->lockAmt = d.lockZone->lockAmt;
    GameObject* holder = plk::Scene::Current()->CreateObject("lockHolder", &o);
    holder->SetLocalPosition({0, d.size.y + 0.02f, 0});
    auto* t = holder->AddComponent<plk::TextMesh>("", 0.08f);
    t->faceCamera = true;
    t->outlineWidth = 0.12f;
    t->outlineColor = {0.05f, 0.2f, 0.35f, 1};
    z->lockHolder = holder;
    z->lockTxt = t;
  });
  StageBuilder::RegisterAttacherIfMissing("ForceMover", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    ForceMover* f = o.AddComponent<ForceMover>();
    f->forceAmount = d.force->forceAmount;
    f->forceAmount2 = d.force->forceAmount2;
    f->forceDirection = d.force->forceDirection;
    ForceArrow* chase = o.AddComponent<ForceArrow>();
    // Arrows in a line along the push, lit in turn.
    const bool alongX = d.force->forceDirection == "horizontal";
    const float sign = d.force->forceAmount < 0 ? -1.0f : 1.0f;
    const int n = d.force->arrows;
    for (int i = 0; i < n; ++i) {
      GameObject* a = plk::Scene::Current()->CreateObject("arrow" + std::to_string(i), &o);
      float t = n == 1 ? 0 : (static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f) * 0.6f * sign;
      a->SetLocalPosition(alongX ? plk::Vec3{t * d.size.x, 0.01f, 0} : plk::Vec3{0, 0.01f, t * d.size.z});
      a->SetLocalEulerAngles({0, alongX ? 90.0f * sign : (sign > 0 ? 0.0f : 180.0f), 0});
      auto* r = a->AddComponent<plk::MeshRenderer>(ArrowMesh(), std::make_shared<plk::gfx::Material>(plk::Color{1, 1, 1, 1}, 0.3f));
      r->material().transparent = true;
      r->material().lit = false;
      chase->arrows.push_back(a);
    }
  });
  StageBuilder::RegisterAttacherIfMissing("Teleporter", [](GameObject& o, const PieceDef& d, StageBuildContext& ctx) {
    Teleporter* t = o.AddComponent<Teleporter>();
    t->isIn = d.teleporter->isIn();
    std::string exit = d.teleporter->outTeleport;
    plk::Handle<Teleporter> entrance(t);
    ctx.later.push_back([entrance, exit, &ctx] {
      GameObject* e = ctx.Find(exit);
      if (entrance && e) entrance->outTeleport = e->GetComponent<Teleporter>();
    });
  });
  StageBuilder::RegisterAttacherIfMissing("StaticMover", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    o.AddComponent<StaticMover>()->myType = d.mover->myType;
  });
  StageBuilder::RegisterAttacherIfMissing("FlipScaleMesh", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    o.AddComponent<FlipScaleMesh>()->scaleX = d.flipScale->scaleX;
  });
  // The pieces already carry their colliders: a mesh adder has nothing left to add.
  StageBuilder::RegisterAttacherIfMissing("MeshAdder", [](GameObject&, const PieceDef&, StageBuildContext&) {});
}

}  // namespace

void PlayfieldResources::Register() {
  plk::Resources::Register("Sphere", MakeSphere);
  plk::Resources::Register("textSpam", MakeTextSpam);
  plk::Resources::Register("coinSender", MakeCoinSender);
  plk::Resources::Register("extraBallSign", MakeExtraBallSign);
  RegisterFieldResources();
  RegisterAttachers();
  StageBuilder::RegisterStageResources();
}
