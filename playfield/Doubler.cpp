/*
 * Turns queued ball copies into splits, one per Update, each with its sound, sparks and motion.
 * QueueCopy stores a ball and raises the global pending count; Update takes the front entry,
 * lowers that count, hands the ball to gv::core and calls Pulse. Start has to run before the first
 * squash, because it records the rest pose Squash works from. The gate's value drives its text,
 * colour row, pitch and glow, and Update doubles that value once when the global trigger reads 1.
 */
#include "playfield/Doubler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/CoreApi.h"
#include "common/TweenOpts.h"
#include "common/Util.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/CamShakeSimple.h"
#include "playfield/PieceSurface.h"

namespace {
// The five inner colours pair by index with kProps, and the first of them also becomes the glass's
// "_Color" in SetDoublerColor.
constexpr Doubler::ColorRow kOrange{"FF671F", "8E2700", {"FF501E", "FFA570", "93411A", "FF651E", "FF651E"}};
constexpr Doubler::ColorRow kGold{"FFB800", "8E5100", {"ffbf14", "FFE083", "ffbf14", "ffbf14", "ffbf14"}};
constexpr Doubler::ColorRow kBlue{"52DEE7", "006B8E", {"1EB2FF", "83E1FF", "1A6993", "1EA8FF", "1EA8FF"}};
}  // namespace

const Doubler::ColorRow* Doubler::RowFor(int value) {
  switch (value) {
    case 3:
      return &kOrange;
    case 4:
    case 10:
    case 25:
    case 100:
    case 200:
    case 300:
      return &kGold;
    case 5:
    case 30:
    case 50:
    case 500:
      return &kBlue;
    default:
      return nullptr;
  }
}

// A x2 plays the split as made; each doubling of the value lifts it about 2.2 semitones, so a
// x100 rings an octave higher.
float Doubler::SplitPitch(int value) {
  return std::pow(std::max(value, 2) / 2.0f, 0.183f);
}

void Doubler::ShowValue(int value) {
  if (doubleTxt) doubleTxt->text = std::to_string(value) + "x";
}

void Doubler::Start() {
  ShowValue(doubleAmt);
  SetDoublerColor();
  if (const auto* glass = gameObject().GetComponent<plk::MeshRenderer>()) {
    glassScale_ = glass->meshScale;
    glassOffset_ = glass->meshOffset;
  }
  if (doubleShower) showerY_ = doubleShower->localPosition().y;
  if (splitSparks) splitSparks->settings().maxParticles = kMaxSplitSparks;
}

Doubler::Birth Doubler::CopyBirth(float radius) const {
  // The position across the gate also sets the drift: at 0.5 it is 0.15 units/s give or take 0.06,
  // so 0.09 to 0.21. Near the middle the jitter can reverse the direction. Both draws come from
  // the seeded Random, so their number and order affect later draws.
  float across = plk::Random::Range(-1.0f, 1.0f);
  float drift = kFanSpeed * across + plk::Random::Range(-kFanJitter, kFanJitter);
  const plk::GameObject& o = gameObject();
  return {PieceSurface::RestingPoint(o, radius, across), PieceSurface::Across(o) * drift};
}

void Doubler::QueueCopy(Ball* ball) {
  ++gv::totalBallsSpawning;
  ++totalAdd;
  spawningBalls.emplace_back(ball);
}

void Doubler::SetDoublerColor() {
  // A value without a row, such as 2 or 6, keeps the look it had; a x3 gate doubled to x6 stays
  // orange.
  const ColorRow* row = RowFor(doubleAmt);
  if (!row) return;
  if (doublerImage) doublerImage->material().SetColor("_Color", Util::GetColor(row->panel, 1));
  if (doubleTxt) doubleTxt->outlineColor = Util::GetColor(row->outline, 1);
  if (plk::MeshRenderer* own = gameObject().GetComponent<plk::MeshRenderer>()) {
    // A fresh copy at every call, so no other gate shares the change.
    auto copy = std::make_shared<plk::gfx::Material>(own->hasOwnMaterial()   ? own->material()
                                                     : own->sharedMaterial() ? *own->sharedMaterial()
                                                                             : plk::gfx::Material{});
    for (int i = 0; i < 5; ++i) copy->SetColor(kProps[i], Util::GetColor(row->props[i], 1));
    copy->SetColor("_Color", Util::GetColor(row->props[0], copy->Albedo().a));
    own->SetSharedMaterial(copy);
  }
  Glow();
}

// The glass lights in its own colour, brighter for a moment at each copy; a precious gate
// (x100 and up) breathes.
void Doubler::Glow() {
  plk::MeshRenderer* glass = gameObject().GetComponent<plk::MeshRenderer>();
  if (!glass) return;
  plk::gfx::Material& m = glass->material();
  const plk::Color c = m.Albedo();
  // The factor is 0.8 at rest and 1.76 at full flash. It multiplies the albedo, not the previous
  // emission, so repeated calls do not build up.
  float k = kGlow * (1 + 1.2f * flash_);
  if (doubleAmt >= kPreciousValue) k *= 1.1f + 0.25f * std::sin(float(plk::Time::time()) * 4.0f);
  m.SetColor("_EmissionColor", {c.r * k, c.g * k, c.b * k, 1});
  m.SetColor("_Color", {c.r, c.g, c.b, std::max(c.a, kGlassAlpha)});
}

void Doubler::Update() {
  // Doubling comes before the queue, so a copy made in this same frame already sounds and glows at
  // the new value.
  if (gv::triggerDoubleMultipliers == 1 && !isDoubled) {
    FireDoubling();
    isDoubled = true;
  }
  if (spawnDelay == 0 && !spawningBalls.empty()) {
    ++totalRemove;
    // The decrement below brings this back to 0 in the same Update, so a copy can be made every
    // frame; a 3 here would give one every third frame.
    spawnDelay = 1;
    --gv::totalBallsSpawning;
    // The handle is copied out before erase, which would invalidate a reference to the front. The
    // counts drop even if the ball is gone, to match QueueCopy.
    plk::Handle<Ball> ball = spawningBalls.front();
    spawningBalls.erase(spawningBalls.begin());
    if (ball && gv::core) gv::core->SplitBall(ball.Get(), this);
    Pulse();
  }
  if (spawnDelay >= 1) --spawnDelay;
  // The glow is still refreshed on the step that brings the flash to 0, which returns the glass to
  // its rest level. Precious gates refresh every frame for their sine.
  if (flash_ > 0 || doubleAmt >= kPreciousValue) {
    flash_ = std::max(0.0f, flash_ - kGlowFade * plk::Time::deltaTime());
    Glow();
  }
}

void Doubler::FireDoubling() {
  int old = doubleAmt;
  doubleAmt = 2 * old;
  if (doubleShower) plk::Tween::Scale(doubleShower, {2, 2, 2}, 1.5, TweenOpts::PingPong(1));
  if (doubleTxt) {
    plk::TextMesh* txt = doubleTxt;
    // Rounding down means the final number appears only when the count finishes: from 3 to 6, a
    // value of 5.9 still reads "5x".
    plk::Tween::Value(
        &txt->gameObject(), static_cast<float>(old), static_cast<float>(doubleAmt), 3.0,
        [txt](float v) { txt->text = std::to_string(static_cast<int>(std::floor(v))) + "x"; },
        TweenOpts::Eased(plk::Ease::OutQuad));
  }
  if (sparks) {
    sparks->SetLoop(true);
    sparks->SetEmissionRate(25);
    sparks->Play();
  }
  SetDoublerColor();
}

void Doubler::Pulse() {
  plk::Sfx::Play("gateSplit", 0.6f, SplitPitch(doubleAmt), plk::Sfx::PanAt(gameObject().position()));
  if (doubleShower) {
    // An unfinished bounce is dropped and the scale reset to 1, so the next one does not start
    // from a half-grown size.
    plk::Tween::Cancel(doubleShower);
    plk::Tween::Scale(doubleShower, {1, 1, 1}, 0);
    plk::Tween::Scale(doubleShower, {1.5f, 1.5f, 1}, 0.1, TweenOpts::PingPong(1));
  }
  if (sparks && !sparksHasPlayed) {
    sparksHasPlayed = true;
    sparks->Play();
    Util::Vibrate(plk::HapticPattern::HeavyImpact);
    if (doubleAmt >= kPreciousValue) CamShakeSimple::BigMoment(1);
  }
  if (splitSparks) splitSparks->Emit(kSparksPerSplit);
  flash_ = 1;
  Squash();
}

// The glass panel squashes and springs back, the top bar riding on it; a squash under way is left
// to finish, so a stream of copies makes the gate throb instead of freezing it half-squashed.
void Doubler::Squash() {
  auto* glass = gameObject().GetComponent<plk::MeshRenderer>();
  if (!glass || plk::Tween::IsTweening(squash_)) return;
  squash_ = plk::Tween::Value(
      &gameObject(), 0, 1, kSquashTime,
      [this, glass](float v) {
        // At v = 1 the glass is 1.12 times as wide and 0.8 times as high. Working from the stored
        // rest values keeps repeated squashes from drifting, and scaling the y offset by the same
        // factor shrinks the panel towards its local origin.
        const float wide = 1 + 0.12f * v, low = 1 - 0.2f * v;
        glass->meshScale = {glassScale_.x * wide, glassScale_.y * low, glassScale_.z * wide};
        glass->meshOffset = {glassOffset_.x, glassOffset_.y * low, glassOffset_.z};
        if (doubleShower) {
          plk::Vec3 p = doubleShower->localPosition();
          doubleShower->SetLocalPosition({p.x, showerY_ * low, p.z});
        }
      },
      TweenOpts::PingPong(1, plk::Ease::OutQuad));
}
