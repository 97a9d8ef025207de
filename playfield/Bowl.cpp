#include "playfield/Bowl.h"

#include "common/CoreApi.h"
#include "common/FBRef.h"
#include "common/TweenOpts.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/MeshShapes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/World.h"

namespace {
constexpr plk::Vec3 kCompletePosition{0, 0.007f, -4.611f};
constexpr float kCompleteScale = 0.8f;
constexpr plk::Vec3 kFillStart{0, -1.56f, -6.37f};
constexpr plk::Vec3 kFillRest{0, -0.92f, -4.429f};
constexpr float kFillScale = 1.7f;
constexpr float kModelScale = 2.5f;   // the model's rest scale; PulseBowl bumps it to 2.6
constexpr float kModelRadius = 0.2f;  // in the bowl's space, so the boss shower (±0.174) lands inside
constexpr float kModelHeight = 0.3f;

constexpr int kWallPieces = 20;
constexpr float kSpawnSpin = 8;  // rad/s at most, about each horizontal axis

// The bowl's solid: a floor and a ring of slabs, in the model's space. Solid boxes keep a resting
// pile of small balls in; a thin triangle shell lets a pile seep through over a few seconds.
void AddWalls(plk::Scene& scene, plk::GameObject& model) {
  const float r = kModelRadius / kModelScale, h = kModelHeight / kModelScale;
  const float thick = 0.03f;
  plk::GameObject* floor = scene.CreateObject("BowlFloor", &model);
  floor->AddComponent<plk::BoxCollider>()->SetSize({2 * r, thick, 2 * r});
  floor->SetLocalPosition({0, -thick * 0.5f + 0.004f, 0});
  const float width = 2 * 3.14159265f * (r + thick * 0.5f) / kWallPieces * 1.15f;
  for (int i = 0; i < kWallPieces; ++i) {
    const float deg = 360.0f * static_cast<float>(i) / kWallPieces;
    plk::GameObject* slab = scene.CreateObject("BowlWall", &model);
    slab->SetLocalEulerAngles({0, deg, 0});
    slab->SetLocalPosition(slab->localRotation() * plk::Vec3{0, h * 0.5f, r + thick * 0.5f});
    slab->AddComponent<plk::BoxCollider>()->SetSize({width, h * 1.4f, thick});
  }
}

int32_t SegmentValue() {
  return gv::tuning ? gv::tuning->bowl_segment_value : FBRef{}.bowl_segment_value;
}
}  // namespace

bool Bowl::OnBoss() const {
  return gv::core && gv::core->world && gv::core->world->isBoss;
}

void Bowl::ShowValue(int32_t value) {
  if (coinTxt) coinTxt->text = std::to_string(value);
}

void Bowl::Open(const std::string& mode) {
  plk::GameObject& self = gameObject();
  self.SetActive(true);
  savedMode = mode;
  if (bowlPrice) bowlPrice->SetActive(false);
  ToggleKinematic(true);
  if (mode == "complete") {
    plk::Tween::MoveLocal(&self, kCompletePosition, 0);
    plk::Tween::Scale(&self, plk::Vec3{1, 1, 1} * kCompleteScale, 0);
    Invoke("SendDelay", 0.2, [this] { SendDelay(); });
  } else {
    plk::Tween::MoveLocal(&self, kFillStart, 0);
    plk::Tween::MoveLocal(&self, kFillRest, 1, TweenOpts::Eased(plk::Ease::InOutQuad));
    plk::Tween::Scale(&self, plk::Vec3{1, 1, 1} * kFillScale, 0);
    Invoke("SendDelay", 1, [this] { SendDelay(); });
    // Scheduled on the controller, so that hiding or cleaning the bowl cannot lose the hand-back.
    if (gv::core)
      gv::core->InvokeOnPlay("FinishBowl", kFinishBowlDelay, [] {
        if (links.finishBowl) links.finishBowl();
      });
    ToggleKinematic(false);
  }
  ShowValue(bowlValue);
}

void Bowl::Close() {
  if (savedMode == "complete") CleanBalls();
  gameObject().SetActive(false);
}

void Bowl::SendDelay() {
  SendBalls(kShowerBalls);
  Invoke("TweenValue", 0.3, [this] { TweenValue(); });
}

void Bowl::SendBalls(int amt) {
  const bool boss = OnBoss();
  const int count = boss ? kBossShowerFactor * amt : amt;
  const double spacing = boss ? kBossSpacing : kSpacing;
  for (int i = 0; i < count; ++i) Invoke("spawnBall", i * spacing, [this] { spawnBall(); });
}

void Bowl::spawnBall() {
  plk::GameObject* o = plk::Resources::Instantiate("Sphere");
  Ball* ball = o ? o->GetComponent<Ball>() : nullptr;
  if (!ball) return;  // Instantiate logged the missing prefab
  if (links.prepareBall) links.prepareBall(*ball);
  if (auto* collider = o->GetComponent<plk::SphereCollider>()) collider->SetMaterial(std::nullopt);
  o->SetParent(&gameObject(), false);
  plk::Tween::Scale(o, plk::Vec3{1, 1, 1} * kBallScale, 0);
  const float x = OnBoss() ? plk::Random::Range(-kBossSpawnHalfWidth, kBossSpawnHalfWidth) : 0.0f;
  plk::Tween::MoveLocal(o, {x, kSpawnHeight, 0}, 0);
  // A little spin, so that balls dropped on the same spot roll off each other instead of
  // balancing into a tower.
  if (auto* body = o->GetComponent<plk::Rigidbody>())
    body->SetAngularVelocity(
        {plk::Random::Range(-kSpawnSpin, kSpawnSpin), 0, plk::Random::Range(-kSpawnSpin, kSpawnSpin)});
  balls.push_back(ball);
  // The shower patters: soft ticks walking a five-note scale; the mixer thins a boss's rain.
  plk::Sfx::Play(plk::audio::SoundId::BallClick, kShowerVolume,
                 plk::Sfx::ScalePitch(static_cast<int>(balls.size())), plk::Sfx::PanAt(o->position()));
}

void Bowl::TweenValue() {
  const int32_t from = bowlValue;
  bowlValue += SegmentValue();
  if (OnBoss()) bowlValue += 2 * SegmentValue();
  plk::GameObject* target = coinTxt ? &coinTxt->gameObject() : &gameObject();
  plk::Tween::Value(target, static_cast<float>(from), static_cast<float>(bowlValue), 0,
                    [this](float v) { ShowValue(static_cast<int32_t>(v)); });
  plk::Sfx::Play(plk::audio::SoundId::Coin, 0.7f);
  // The value jumps with a little bump as the shower's worth is added.
  if (coinTxt)
    plk::Tween::Scale(target, plk::Vec3{1, 1, 1} * kValueBump, kValueBumpSeconds,
                      TweenOpts::Eased(plk::Ease::Punch));
  Invoke("ShowPrice", savedMode == "complete" ? 0.7 : 1.7, [this] { ShowPrice(); });
}

void Bowl::ShowPrice() {
  if (!bowlPrice) return;
  bowlPrice->SetActive(true);
  // Keyed as it shows: from then on a language switch refills it.
  if (auto* badge = bowlPrice->GetComponent<plk::TextMesh>(); badge && gv::links.localizeText)
    gv::links.localizeText(badge, "LEVEL_BONUS");
  plk::Tween::Scale(bowlPrice, {2, 2, 2}, 0);
  plk::Tween::Scale(bowlPrice, {1, 1, 1}, 0.3, TweenOpts::Eased(plk::Ease::InQuad));
}

void Bowl::PulseBowl() {
  if (!bowl) return;
  plk::Tween::Cancel(bowl);
  plk::Tween::Scale(bowl, plk::Vec3{1, 1, 1} * 2.6f, 0);
  plk::Tween::Scale(bowl, plk::Vec3{1, 1, 1} * kModelScale, 0.1);
}

void Bowl::ToggleKinematic(bool on) {
  for (plk::Handle<Ball>& b : balls)
    if (Ball* ball = b.Get())
      if (auto* body = ball->gameObject().GetComponent<plk::Rigidbody>()) body->SetIsKinematic(on);
}

void Bowl::CleanBalls() {
  bowlValue = 0;
  for (plk::Handle<Ball>& b : balls)
    if (Ball* ball = b.Get()) plk::Scene::Destroy(&ball->gameObject());
  balls = {};
}

std::shared_ptr<const plk::gfx::MeshData> Bowl::ModelMesh() {
  static const auto mesh = std::make_shared<const plk::gfx::MeshData>(
      plk::gfx::MeshShapes::Bowl(kModelRadius / kModelScale, kModelHeight / kModelScale, 0.012f, 48));
  return mesh;
}

Bowl* Bowl::Build(plk::Scene& scene) {
  plk::GameObject* root = scene.CreateObject("Bowl");
  root->SetActive(false);
  root->SetPlayClock(true);  // the shower between stages is part of play
  Bowl* b = root->AddComponent<Bowl>();

  b->bowl = scene.CreateObject("BowlModel", root);
  b->bowl->SetLocalScale(plk::Vec3{1, 1, 1} * kModelScale);
  auto glass = std::make_shared<plk::gfx::Material>(plk::Color{0.36f, 0.78f, 1.0f, 0.55f}, 0.9f);
  glass->transparent = true;
  glass->SetFloat("_RimPower", 0.8f);
  b->bowl->AddComponent<plk::MeshRenderer>(ModelMesh(), glass);
  AddWalls(scene, *b->bowl);

  // The value floats in front of the bowl's rim, facing the camera.
  plk::GameObject* value = scene.CreateObject("BowlValue", root);
  value->SetLocalPosition({0, kModelHeight + 0.1f, -0.12f});
  b->coinTxt = value->AddComponent<plk::TextMesh>("0", 0.14f);
  b->coinTxt->color = {1.0f, 0.84f, 0.2f, 1};
  b->coinTxt->outlineColor = {0.35f, 0.2f, 0.0f, 1};
  b->coinTxt->outlineWidth = 0.075f;  // a crisp edge: a heavier one fills the digits' counters

  b->bowlPrice = scene.CreateObject("BowlPrice", root);
  b->bowlPrice->SetLocalPosition({0, kModelHeight + 0.36f, -0.14f});  // clear of the rim and its heap
  plk::TextMesh* badge = b->bowlPrice->AddComponent<plk::TextMesh>("LEVEL BONUS", 0.07f);
  badge->color = {1, 1, 1, 1};
  badge->outlineColor = {0.1f, 0.35f, 0.7f, 1};
  badge->outlineWidth = 0.15f;
  b->bowlPrice->SetActive(false);
  return b;
}
