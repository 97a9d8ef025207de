/*
 * Keeps a fixed pool of small images and throws them out in waves, either as a ring of pieces
 * flying from the centre or as a shower falling from a line. Build creates the pool hidden, Play
 * launches a wave and may schedule more, and Stop ends everything at once. Each wave reuses the
 * same pieces, so one that starts early cuts the previous one short.
 */
#include "common/UiBurst.h"

#include <cmath>
#include <cstdint>

#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"

namespace {
// Looks only: its own sequence, so effects never shift the game's seeded draws.
float Jitter(float lo, float hi) {
  static uint32_t state = 0x9E3779B9u;
  // These shifts never turn a nonzero state into zero, so the sequence cannot get stuck. The low
  // 24 bits then give a fraction from 0 to 1, both included.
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
    // Colours repeat in order: with three of them, piece 4 takes index 1. An empty list falls back
    // to the single colour.
    const plk::Color tint =
        look.colors.empty() ? look.color : look.colors[static_cast<size_t>(i) % look.colors.size()];
    plk::Image* img = UiBuilder::Panel("Piece", o, {0, 0}, {look.size, look.size * look.aspect}, tint);
    img->raycastTarget = false;
    if (!look.icon.empty())
      img->icon = look.icon;
    else if (look.aspect == 1)
      img->shape = plk::UiShape::Circle;
    img->gameObject().SetActive(false);
    b->pieces_.push_back(img);
  }
  return b;
}

void UiBurst::Play() {
  playing_ = true;
  ++plays_;
  Wave();
  // Drops any earlier schedule, so calling Play twice does not double the waves.
  CancelInvoke("Wave");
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
    // A piece may still be in flight; its old tweens would fight the new ones, and the old shrink
    // would hide it midway.
    plk::Tween::Cancel(p);
    p->SetActive(true);
    const float jitter = Jitter(0.7f, 1.15f);
    p->SetLocalScale({jitter, jitter, 1});
    const float turn = Jitter(0.0f, 360.0f);
    p->SetLocalEulerAngles({0, 0, turn});
    const double life = look.lifetime * Jitter(0.8f, 1.1f);
    if (look.spin != 0) plk::Tween::RotateLocal(p, {0, 0, turn + look.spin * Jitter(-1.0f, 1.0f)}, life);
    if (look.width > 0) {
      // A shower: spread along the line, pieces fall faster and faster while drifting aside.
      const float x =
          look.width * ((static_cast<float>(i) + Jitter(0.0f, 1.0f)) / static_cast<float>(n) - 0.5f);
      p->SetLocalPosition({x, Jitter(0.0f, look.size * 3), 0});
      plk::Tween::MoveLocalAxis(p, 0, x + look.distance * Jitter(-1.0f, 1.0f), life,
                                ScreenKit::Eased(plk::Ease::OutSine));
      plk::Tween::MoveLocalAxis(p, 1, -look.gravity * Jitter(0.8f, 1.1f), life,
                                ScreenKit::Eased(plk::Ease::InQuad));
    } else {
      p->SetLocalPosition({0, 0, 0});
      // Each piece has its own slice of the circle: with 8 pieces, piece 2 lands between 90 and
      // 126 degrees, so they spread evenly without looking regular.
      const float angle = 6.2831853f * (static_cast<float>(i) + Jitter(0.0f, 0.8f)) / static_cast<float>(n);
      const float reach = look.distance * Jitter(0.55f, 1.0f);
      plk::Vec3 to{std::cos(angle) * reach, std::sin(angle) * reach - look.gravity, 0};
      plk::Tween::MoveLocal(p, to, life, ScreenKit::Eased(plk::Ease::OutCubic));
    }
    // Showers keep their size for most of the fall; bursts shrink from the start.
    plk::TweenOptions shrink = ScreenKit::Eased(look.width > 0 ? plk::Ease::InQuart : plk::Ease::InQuad);
    // The piece may be destroyed before the tween ends, so the callback holds a handle it can test
    // instead of the raw pointer.
    plk::Handle<plk::GameObject> h(p);
    shrink.onComplete = [h] {
      if (h) h->SetActive(false);
    };
    // Runs for the same life as the movement, so the piece vanishes as it arrives and is then
    // switched off until the next wave.
    plk::Tween::Scale(p, {0, 0, 1}, life, shrink);
  }
}
