/*
 * Takes balls out of play one at a time, counts down to zero, then blasts and returns them.
 * FeedBall hides a ball, keeps a handle to it and updates the number and the fill; the ball that
 * brings the count to zero triggers ExplodeMe. That schedules each ball's return at a random
 * moment, spawns the sparks and the praise word beside the zone, and switches the zone off.
 */
#include "playfield/LockZone.h"

#include <algorithm>
#include <string>

#include "common/CoreApi.h"
#include "common/TweenOpts.h"
#include "common/Util.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/CamShakeSimple.h"
#include "playfield/LockCool.h"
#include "playfield/PieceSurface.h"

namespace {
void CancelLossCheck() {
  if (gv::core) gv::core->CancelInvoke("LostBall");
}
}  // namespace

plk::Vec3 LockZone::ReleasePoint(const Ball& ball) const {
  // Both offsets run from -1 to 1 across the pad, and the ball's radius goes into the resting
  // height. The result is used as a local position, so it is converted to the parent's space.
  const plk::GameObject& o = ball.gameObject();
  float across = plk::Random::Range(-1.0f, 1.0f), along = plk::Random::Range(-1.0f, 1.0f);
  plk::Vec3 world = PieceSurface::RestingPoint(gameObject(), PieceSurface::BallRadius(o), across, along);
  return o.parent() ? o.parent()->InverseTransformPoint(world) : world;
}

void LockZone::ShowCount(int32_t n) {
  if (lockTxt) lockTxt->text = std::to_string(n);
  if (!lockFill) return;
  // The fill is the share already fed: with lockAmt 4 and 3 left it is 0.25. A lockAmt of 0 or
  // less counts as full, which avoids a division by zero.
  const float full = lockAmt > 0 ? std::clamp(static_cast<float>(lockAmt - n) / static_cast<float>(lockAmt), 0.0f, 1.0f) : 1;
  plk::Tween::Cancel(lockFill);
  lockFill->SetActive(full > 0);
  if (full > 0) plk::Tween::Scale(lockFill, {full, 1, 1}, kFillSeconds, TweenOpts::Eased(plk::Ease::OutQuad));
}

void LockZone::Blast() {
  plk::GameObject& zone = gameObject();
  plk::Scene* scene = plk::Scene::Current();
  if (!scene) return;
  // Parented beside the zone, not under it, because ExplodeMe deactivates the zone right after.
  plk::GameObject* o = scene->CreateObject("LockBlast", zone.parent());
  o->SetPosition(zone.position());
  o->SetRotation(zone.rotation());
  plk::gfx::ParticleSettings s = plk::gfx::ParticleSystem::Sparks();
  s.burst = 48;
  s.speedMin = 1.2f;
  s.speedMax = 3.2f;
  s.spreadDeg = 90;
  s.emitRadius = 0.05f;
  s.colors = {{1, 0.86f, 0.3f, 1}, {1, 1, 0.85f, 1}, {1, 0.6f, 0.1f, 1}};
  auto* sparks = o->AddComponent<plk::ParticleEmitter>(s);
  sparks->destroyWhenDone = true;
  sparks->Play();
}

void LockZone::Awake() {
  ShowCount(lockAmt);
  lockCurrentLeft = lockAmt;
}

void LockZone::FeedBall(Ball& ball) {
  // A ball that arrives after the blast is left untouched.
  if (hasExploded) return;
  ball.lost = true;
  ball.gameObject().SetActive(false);
  spawningBalls.emplace_back(&ball);
  lockCurrentLeft -= 1;
  ShowCount(lockCurrentLeft);
  Pulse();
  if (lockCurrentLeft <= 0) ExplodeMe();
  CancelLossCheck();
  // Each fed ball restarts the wait, so LostBall runs one second after the last one. This comes
  // after ExplodeMe because that cancels the check too.
  if (CoreApi* core = gv::core) core->InvokeOnPlay("LostBall", kLossCheckDelay, [core] { core->LostBall(); });
}

void LockZone::Pulse() {
  if (lockHolder) {
    plk::Tween::Cancel(lockHolder);
    // A bounce cut short may have left the holder enlarged, so each one starts from normal size.
    lockHolder->SetLocalScale({1, 1, 1});
    plk::Tween::Scale(lockHolder, {1.5f, 1.5f, 1}, 0.1, TweenOpts::PingPong(1));
  }
  Util::Vibrate(plk::HapticPattern::LightImpact);
}

void LockZone::ExplodeMe() {
  hasExploded = true;
  Util::vibrationIsLocked = false;
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
  Util::ScreenShake();
  CamShakeSimple::BigMoment(kBlastMoment);
  CancelLossCheck();
  plk::GameObject& zone = gameObject();
  size_t n = std::min(spawningBalls.size(), kMaxReleased);
  for (size_t i = 0; i < n; ++i) {
    Ball* b = spawningBalls[i].Get();
    // The ball may have been destroyed since it was swallowed.
    if (!b) continue;
    b->lost = false;
    plk::Handle<Ball> h(b);
    plk::Vec3 at = ReleasePoint(*b);
    // The spot is fixed now, but the ball moves there only when its delay runs out. The handle is
    // checked again then, as the ball may be gone.
    b->Invoke("SplodeMe", plk::Random::Range(0.0f, kReleaseSpread), [h, at] {
      Ball* ball = h.Get();
      if (!ball) return;
      ball->gameObject().SetLocalPosition(at);
      ball->SplodeMe();
    });
  }
  Blast();
  if (plk::GameObject* cool = plk::Resources::Instantiate("LockCool", zone.parent())) {
    cool->SetPosition(zone.position());
    cool->SetRotation(zone.rotation());
    if (auto* c = cool->GetComponent<LockCool>()) c->BeginMe();
  }
  zone.SetActive(false);
}
