#include "playfield/CoinSender.h"

#include "game/Core.h"
#include "game/gv.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "playfield/TweenOpts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "playfield/MeterManager.h"

namespace {
constexpr const char* kEffectsCanvas = "EffectsCanvas";
constexpr int kEffectsOrder = 100;  // over every screen and popup
constexpr float kUnitScale = 1.0f / CoinSender::kStartScale;  // a coin at kStartScale draws at kCoinSize

plk::GameObject* EffectsCanvas(plk::Scene& scene) {
  if (plk::GameObject* c = scene.Find(kEffectsCanvas)) return c;
  plk::GameObject* c = scene.CreateObject(kEffectsCanvas);
  c->AddComponent<plk::Canvas>()->sortingOrder = kEffectsOrder;
  return c;
}
}  // namespace

float CoinSender::PixelsPerUnit() const {
  const plk::Canvas* canvas = gameObject().GetComponentInParent<plk::Canvas>();
  return kCanvasPerUnit * (canvas ? canvas->scaleFactor() : 1.0f);
}

void CoinSender::FireMe(plk::GameObject* startObj, plk::GameObject* endObj, bool randomX) {
  plk::GameObject& self = gameObject();
  counted_ = true;
  const float r = plk::Random::Range(-1.0f, 1.0f);
  const float unit = PixelsPerUnit();
  const plk::Vec3 start = startObj ? startObj->position() : self.position();
  plk::Tween::Move(&self, start, 0);
  plk::Tween::MoveAxis(&self, 1, start.y + 0.1f * unit, 0);
  plk::Tween::MoveAxis(&self, 0, randomX ? start.x + r * unit : start.x, 0);
  // The coin's object carries the flight scale; kUnitScale maps it back to canvas size.
  plk::Tween::Scale(&self, plk::Vec3{1, 1, 1} * (kStartScale * kUnitScale), 0);
  const plk::Vec3 end = endObj ? endObj->position() : start;
  plk::Tween::Move(&self, end, kFlight, tweenopts::Eased(plk::Ease::OutQuad));
  plk::Tween::Scale(&self, plk::Vec3{1, 1, 1} * (kEndScale * kUnitScale), 0.3);
  Invoke("KillMe", kFlight, [this] { KillMe(); });
}

void CoinSender::KillMe() {
  if (gv::core && gv::core->meterManager) gv::core->meterManager->UpdateMeter(true);
  ReleaseSlot();
  plk::Scene::Destroy(&gameObject());
}

void CoinSender::OnDestroy() { ReleaseSlot(); }

void CoinSender::ReleaseSlot() {
  if (!counted_) return;
  counted_ = false;
  gv::activeCoinSpam -= 1;
}

plk::GameObject* CoinSender::Create(plk::GameObject* parent) {
  plk::Scene* scene = plk::Scene::Current();
  if (!scene) return nullptr;
  plk::GameObject* root = scene->CreateObject("coinSender", parent ? parent : EffectsCanvas(*scene));
  plk::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {0, 0});
  root->AddComponent<CoinSender>();
  // The disc spins about its vertical axis: its width swings through zero and back.
  plk::GameObject* disc = scene->CreateObject("Disc", root);
  plk::RectTransform::Of(*disc).Place({0.5f, 0.5f}, {0, 0}, {kCoinSize, kCoinSize});
  plk::Image* rim = disc->AddComponent<plk::Image>();
  rim->shape = plk::UiShape::Circle;
  rim->color = {0.78f, 0.5f, 0.05f, 1};
  rim->raycastTarget = false;
  plk::GameObject* face = scene->CreateObject("Face", disc);
  plk::RectTransform::Of(*face).Place({0.5f, 0.5f}, {0, 0}, {kCoinSize * 0.92f, kCoinSize * 0.92f});
  plk::Image* icon = face->AddComponent<plk::Image>();
  icon->icon = "coin";
  icon->raycastTarget = false;
  disc->SetLocalScale({1, 1, 1});
  plk::Tween::Scale(disc, {0.12f, 1, 1}, 0.15, tweenopts::PingPong(-1, plk::Ease::InOutSine));
  return root;
}
