/*
 * Flies a coin from one object to another and reports its arrival. Create builds the coin, FireMe
 * starts the flight and schedules KillMe for its end, and KillMe updates the meter, plays the
 * landing sound and destroys the coin. A fired coin holds one slot in gv::activeCoinSpam, which
 * ReleaseSlot gives back once, whether the coin lands or is destroyed on the way.
 */
#include "playfield/CoinSender.h"

#include <algorithm>

#include "common/CoreApi.h"
#include "common/TweenOpts.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "playfield/MeterManager.h"

namespace {
constexpr const char* kEffectsCanvas = "EffectsCanvas";
constexpr int kEffectsOrder = 100;                            // over every screen and popup
constexpr float kUnitScale = 1.0f / CoinSender::kStartScale;  // a coin at kStartScale draws at kCoinSize

plk::GameObject* EffectsCanvas(plk::Scene& scene) {
  // Found by name and reused, so coins without a parent share one canvas per scene.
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
  // Marks the slot as held without raising gv::activeCoinSpam, so the count has to be raised
  // outside this call for each coin fired.
  counted_ = true;
  const float r = plk::Random::Range(-1.0f, 1.0f);
  const float unit = PixelsPerUnit();
  const plk::Vec3 start = startObj ? startObj->position() : self.position();
  plk::Tween::Move(&self, start, 0);
  plk::Tween::MoveAxis(&self, 1, start.y + 0.1f * unit, 0);
  plk::Tween::MoveAxis(&self, 0, randomX ? start.x + r * unit : start.x, 0);
  // The coin's object carries the flight scale; kUnitScale maps it back to canvas size.
  plk::Tween::Scale(&self, plk::Vec3{1, 1, 1} * (kStartScale * kUnitScale), 0);
  // With no end object the coin settles on its start point and still lands after kFlight, so the
  // meter and the slot are handled as usual.
  const plk::Vec3 end = endObj ? endObj->position() : start;
  plk::Tween::Move(&self, end, kFlight, TweenOpts::Eased(plk::Ease::OutQuad));
  plk::Tween::Scale(&self, plk::Vec3{1, 1, 1} * (kEndScale * kUnitScale), 0.3);
  Invoke("KillMe", kFlight, [this] { KillMe(); });
}

void CoinSender::KillMe() {
  if (gv::core && gv::core->meterManager) gv::core->meterManager->UpdateMeter(true);
  plk::Sfx::Play(plk::audio::SoundId::Coin, kLandVolume, LandingPitch(plk::Time::unscaledTime()));
  ReleaseSlot();
  plk::Scene::Destroy(&gameObject());
}

float CoinSender::LandingPitch(double now) {
  // Coins landing close together climb a little each, so a stream of them reads as a count-up.
  static double lastLanding = -1;
  static int streak = 0;
  // The streak is shared by all coins. A first landing has pitch 1, the next within kStreakGap 1 +
  // kStreakStep, and so on up to kStreakSteps steps; a longer gap, or a clock that has gone back,
  // starts again at 1.
  const bool close = lastLanding >= 0 && now >= lastLanding && now - lastLanding < kStreakGap;
  streak = close ? std::min(streak + 1, kStreakSteps) : 0;
  lastLanding = now;
  return 1.0f + kStreakStep * static_cast<float>(streak);
}

void CoinSender::OnDestroy() {
  ReleaseSlot();
}

void CoinSender::ReleaseSlot() {
  if (!counted_) return;
  // Cleared so that the OnDestroy that follows KillMe's own release does not take a second one off
  // the count.
  counted_ = false;
  gv::activeCoinSpam -= 1;
}

plk::GameObject* CoinSender::Create(plk::GameObject* parent) {
  plk::Scene* scene = plk::Scene::Current();
  if (!scene) return nullptr;
  plk::GameObject* root = scene->CreateObject("coinSender", parent ? parent : EffectsCanvas(*scene));
  plk::RectTransform::Of(*root).Place({0.5f, 0.5f}, {0, 0}, {0, 0});
  root->AddComponent<CoinSender>();
  // A gold disc spinning about its vertical axis: its width swings through zero and back, and
  // every layer is a shape that follows the squeeze.
  plk::GameObject* disc = scene->CreateObject("Disc", root);
  plk::RectTransform::Of(*disc).Place({0.5f, 0.5f}, {0, 0}, {kCoinSize, kCoinSize});
  struct Layer {
    const char* name;
    float size;
    float dy;
    plk::Color color;
  };
  const Layer layers[] = {
      {"Edge", 1.0f, -0.05f, {0.62f, 0.36f, 0.02f, 1}}, {"Rim", 1.0f, 0, {0.93f, 0.62f, 0.08f, 1}},
      {"Face", 0.74f, 0, {1.0f, 0.82f, 0.2f, 1}},       {"Star", 0.34f, 0, {1.0f, 0.93f, 0.55f, 1}},
      {"Shine", 0.2f, 0.24f, {1, 1, 1, 0.7f}},
  };
  for (const Layer& l : layers) {
    plk::GameObject* o = scene->CreateObject(l.name, disc);
    // dy shifts x too, by 0.6 of its amount: Shine at 0.24 moves 0.144 of a coin size in x and
    // 0.24 in y.
    plk::RectTransform::Of(*o).Place({0.5f, 0.5f}, {l.dy * kCoinSize * 0.6f, l.dy * kCoinSize},
                                     {kCoinSize * l.size, kCoinSize * l.size});
    plk::Image* img = o->AddComponent<plk::Image>();
    img->shape = plk::UiShape::Circle;
    img->color = l.color;
    img->raycastTarget = false;
  }
  // The squeeze runs on the disc, not on the root, whose scale FireMe animates; on one object the
  // two would fight.
  plk::Tween::Scale(disc, {0.12f, 1, 1}, 0.15, TweenOpts::PingPong(-1, plk::Ease::InOutSine));
  return root;
}
