/*
 * Throws a ring of small pieces outwards from one point while they shrink away, once or in
 * repeated waves. Build makes the pieces once, hidden; each wave puts the same ones back at the
 * centre and starts new tweens on them, and Stop ends the repeat and hides them.
 */
#include "screens/UiBurst.h"

#include <cmath>
#include <cstdint>

#include "game/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "screens/ScreenKit.h"

namespace {
// Looks only: its own sequence, so effects never shift the game's seeded draws.
float Jitter(float lo, float hi) {
  // Xorshift needs a nonzero start: from zero it would stay at zero and give lo forever.
  static uint32_t state = 0x9E3779B9u;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return lo + (hi - lo) * static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}
}  // namespace

UiBurst* UiBurst::Build(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, const Look& look) {
  plk::GameObject* o = UiBuilder::Element(name, parent, pos, {1, 1});
  UiBurst* b = o->AddComponent<UiBurst>();
  b->look = look;
  for (int i = 0; i < look.count; ++i) {
    plk::Image* img = UiBuilder::Panel("Piece", o, {0, 0}, {look.size, look.size}, look.color);
    img->raycastTarget = false;
    if (look.icon.empty()) img->shape = plk::UiShape::Circle;
    else img->icon = look.icon;
    img->gameObject().SetActive(false);
    b->pieces_.push_back(img);
  }
  return b;
}

void UiBurst::Play() {
  playing_ = true;
  ++plays_;
  Wave();
  CancelInvoke("Wave");
  // loop and period are read at this moment, so set them before Play. Without the cancel above, a
  // second Play would stack another repeat on the first.
  if (loop) InvokeRepeating("Wave", period, period, [this] { Wave(); });
}

void UiBurst::Stop() {
  playing_ = false;
  CancelInvoke("Wave");
  for (plk::Image* img : pieces_) {
    plk::Tween::Cancel(&img->gameObject());
    img->gameObject().SetActive(false);
  }
}

void UiBurst::Wave() {
  const size_t n = pieces_.size();
  for (size_t i = 0; i < n; ++i) {
    plk::GameObject* p = &pieces_[i]->gameObject();
    // The last wave may still be flying when this one starts; its tweens must not pull on the
    // restarted piece.
    plk::Tween::Cancel(p);
    p->SetActive(true);
    p->SetLocalPosition({0, 0, 0});
    const float jitter = Jitter(0.7f, 1.15f);
    p->SetLocalScale({jitter, jitter, 1});
    p->SetLocalEulerAngles({0, 0, Jitter(0.0f, 360.0f)});
    // Piece i keeps to its own slice of the circle: of 8 pieces, number 2 flies at 90 to 126
    // degrees.
    const float angle = 6.2831853f * (static_cast<float>(i) + Jitter(0.0f, 0.8f)) / static_cast<float>(n);
    const float reach = look.distance * Jitter(0.55f, 1.0f);
    plk::Vec3 to{std::cos(angle) * reach, std::sin(angle) * reach - look.gravity, 0};
    const double life = look.lifetime * Jitter(0.8f, 1.1f);
    plk::Tween::MoveLocal(p, to, life, ScreenKit::Eased(plk::Ease::OutCubic));
    plk::TweenOptions shrink = ScreenKit::Eased(plk::Ease::InQuad);
    plk::Handle<plk::GameObject> h(p);
    shrink.onComplete = [h] {
      if (h) h->SetActive(false);
    };
    plk::Tween::Scale(p, {0, 0, 1}, life, shrink);
  }
}
