#include "playfield/TextSpam.h"

#include <cstdint>
#include <cstring>

#include "common/CoreApi.h"
#include "common/TweenOpts.h"
#include "common/Util.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/World.h"

namespace {
constexpr double kPop = 0.14;  // s: the text springs to full size, then shrinks as it rises
// A stable 0..1 value from a float pair: the jitter of a text follows its ball, so a seeded run
// draws the same picture and the game's random sequence stays untouched.
float Hash01(float a, float b, uint32_t salt) {
  uint32_t h = salt * 0x9E3779B9u;
  for (float f : {a, b}) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 0xCC9E2D51u;
    h = (h << 15 | h >> 17) * 0x1B873593u;
  }
  h ^= h >> 16;  // the finaliser spreads a change in any input bit over every output bit
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return float(h >> 8) / float(0xFFFFFF);
}
}  // namespace

void TextSpam::FireMe(Ball* ball) {
  plk::GameObject& self = gameObject();
  counted_ = true;
  const bool boss = gv::core && gv::core->world && gv::core->world->isBoss;
  const plk::Vec3 at = ball ? ball->gameObject().position() : self.position();
  plk::Tween::Move(&self, {at.x, boss ? kBossHeight : kHeight, at.z}, 0);
  plk::Tween::MoveAxis(&self, 2, at.z + 0.2f, 0.9, TweenOpts::Eased(plk::Ease::OutQuad));
  if (textRef) {
    textRef->text = "+1";
    textRef->color = Util::GetColor("FFFFFF", 1);
    plk::TextMesh* text = textRef;
    const float outlineAlpha = text->outlineColor.a;
    plk::TweenOptions fade;
    fade.delay = 0.7;
    plk::Tween::Value(
        &self, 1, 0, 0.2,
        [text, outlineAlpha](float a) {
          text->color = Util::GetColor("FFFFFF", a);
          text->outlineColor.a = outlineAlpha * a;
        },
        fade);
    // The label's own object carries the spread, the extra drift and the pop, so the text's
    // placement and rise stay exactly as fired: texts of one goal fan out instead of piling up.
    plk::GameObject* label = &textRef->gameObject();
    const float dx = (Hash01(at.x, at.z, 1) * 2 - 1) * kJitterX;
    const float drift = kDriftMin + Hash01(at.x, at.z, 2) * (kDriftMax - kDriftMin);
    const float lift = (kLiftZ + Hash01(at.x, at.z, 3) * kSpreadZ) * (boss ? kBossLift : 1.0f);
    label->SetLocalPosition({dx, 0, lift});
    plk::Tween::MoveLocalAxis(label, 1, drift, kLife, TweenOpts::Eased(plk::Ease::OutQuad));
    plk::Tween::Scale(label, {0.4f, 0.4f, 0.4f}, 0);
    plk::Tween::Scale(label, {1, 1, 1}, kPop, TweenOpts::Eased(plk::Ease::OutBack));
    plk::TweenOptions shrink = TweenOpts::Eased(plk::Ease::InQuad);
    shrink.delay = kPop;
    plk::Tween::Scale(label, {kEndScale, kEndScale, kEndScale}, kLife - kPop, shrink);
  }
  Invoke("KillMe", kLife, [this] { KillMe(); });
}

void TextSpam::KillMe() {
  ReleaseSlot();
  plk::Scene::Destroy(&gameObject());
}

// A text destroyed early (its stage cleared, a scene load) still gives its slot back, once.
void TextSpam::OnDestroy() {
  ReleaseSlot();
}

void TextSpam::ReleaseSlot() {
  if (!counted_) return;
  counted_ = false;
  gv::activeTextSpam -= 1;
}

plk::GameObject* TextSpam::Create(plk::GameObject* parent) {
  plk::Scene* scene = plk::Scene::Current();
  if (!scene) return nullptr;
  plk::GameObject* root = scene->CreateObject("textSpam", parent);
  TextSpam* t = root->AddComponent<TextSpam>();
  plk::GameObject* label = scene->CreateObject("Text", root);
  t->textRef = label->AddComponent<plk::TextMesh>("+1", kSize);
  // A violet edge, not a black one: dozens of small texts over one goal stay light, not a smear.
  t->textRef->outlineColor = {0.36f, 0.22f, 0.85f, 1};
  t->textRef->outlineWidth = 0.12f;
  t->textRef->characterSpacing = 2;
  t->textRef->faceCamera = true;
  t->textRef->sortingOrder = -1;  // under the gate labels: the fountain never hides what to aim at
  return root;
}
