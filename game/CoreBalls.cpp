// The controller's ball flow: sending and copying balls, scores and losses, the stage-complete
// rule with its force-end timer, the feedback effects it starts, keys and coins.
#include <cassert>

#include "analytics/GA.h"
#include "collection/BallMenu.h"
#include "common/BallTypes.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "game/Core.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/physics/Rigidbody.h"
#include "playfield/Ball.h"
#include "playfield/CoinSender.h"
#include "playfield/Doubler.h"
#include "playfield/ExtraBallSign.h"
#include "playfield/MeterManager.h"
#include "playfield/PieceSurface.h"
#include "playfield/TextSpam.h"
#include "playfield/World.h"
#include "screens/LevelComplete.h"
#include "screens/OutOfBalls.h"
#include "screens/PickChestPopup.h"
#include "screens/SkipLevelBtn.h"

namespace {
constexpr float kDropY = -0.036f;       // local height of the drop point under the stage
constexpr double kSignDelay = 0.3;      // s after the extra ball is sent
constexpr double kSignMoveDelay = 0.5;  // s
constexpr double kForceEnd = 3.0;       // s with 1 to 3 balls left in play
constexpr int kForceEndMaxBalls = 3;
constexpr double kNextStageDelay = 1.0;  // s from completion to NextLevel
constexpr int kMaxLiveEffects = 50;      // no new floating text or coin beyond this many

Ball* NewBall() {
  plk::GameObject* o = plk::Resources::Instantiate("Sphere");
  Ball* b = o ? o->GetComponent<Ball>() : nullptr;
  assert((!o || b) && "the Sphere resource carries a Ball");
  return b;
}
}  // namespace

void Core::SendBall(bool gotAnotherBall) {
  Ball* b = NewBall();
  if (!b) return;
  b->SetType(BallTypes::GetActiveBall());
  if (world) {
    b->gameObject().SetParent(&world->gameObject(), false);
    b->gameObject().SetLocalPosition({0, kDropY, world->ballStartZ2});
  }
  balls.emplace_back(b);
  if (gotAnotherBall) {
    sentBall = b;
    InvokeOnPlay("ExtraBallSign", kSignDelay, [this] { ExtraBallSign(); });
  }
}

void Core::ExtraBallSign() {
  plk::GameObject* o = plk::Resources::Instantiate("extraBallSign");
  ::ExtraBallSign* sign = o ? o->GetComponent<::ExtraBallSign>() : nullptr;
  if (!sign) return;
  if (world) o->SetParent(&world->gameObject(), true);
  extraBallSign = sign;
  const float height = o->position().y;  // its own world height at creation, used as its local y
  // Handles rather than pointers, because sign or ball may be destroyed in the 0.5 s before Place
  // runs; it then does nothing.
  plk::Handle<plk::GameObject> signObject(o);
  plk::Handle<Ball> ball = sentBall;
  sign->Invoke("Place", kSignMoveDelay, [signObject, ball, height] {
    if (!signObject || !ball) return;
    plk::Vec3 at = ball->gameObject().localPosition();
    plk::Tween::MoveLocal(signObject.Get(), {at.x, height, at.z}, 0);
  });
  plk::Tween::RotateLocal(o, {90.00001f, 0, 0}, 0);
  sign->Show();
}

// Makes a second ball at a gate, with the skin, scale and record of passed gates of the first.
// Scale and parent are set before the radius is measured for CopyBirth, whose world position is
// then converted to the stage's local space.
void Core::SplitBall(Ball* ball, Doubler* gate) {
  if (!ball || !gate || !world) return;
  Ball* copy = NewBall();
  if (!copy) return;
  balls.emplace_back(copy);
  copy->SetType(ball->savedType);
  copy->savedScale = ball->savedScale;
  plk::GameObject& o = copy->gameObject();
  plk::Tween::Scale(&o, {ball->savedScale, ball->savedScale, ball->savedScale}, 0);
  for (const plk::Handle<Doubler>& passed : ball->hitTriggers) copy->AddCollider(passed.Get());
  o.SetParent(&world->gameObject(), false);
  plk::GameObject& stage = world->gameObject();
  // Born across the gate's width on its base, where a ball rolls on, and drifting sideways.
  Doubler::Birth birth = gate->CopyBirth(PieceSurface::BallRadius(o));
  plk::Tween::MoveLocal(&o, stage.InverseTransformPoint(birth.position), 0);
  if (copy->rigid) copy->rigid->SetVelocity(birth.velocity);
}

void Core::FireScored(Ball* ball) {
  if (gv::levelDone) return;
  gv::hasScored = true;
  gv::score += 1;
  if (meterManager) meterManager->UpdateMeter(true);
  FireTextSpam(ball);
  plk::Sfx::Play(plk::audio::SoundId::Score, 1, plk::Sfx::ScalePitch(gv::score),
                 ball ? plk::Sfx::PanAt(ball->gameObject().position()) : 0.0f);
  Util::Vibrate(plk::HapticPattern::LightImpact);
  CheckFireComplete(false);
}

void Core::LostBall() {
  if (gv::levelDone) return;
  bool anyScored = false, inPlay = false;
  for (size_t i = SettledBalls(); i < balls.size(); ++i) {
    const Ball* b = balls[i].Get();
    if (!b) continue;
    inPlay = inPlay || (!b->scored && !b->lost);
    anyScored = anyScored || b->scored;
  }
  anyScored = anyScored || settledAnyScored_;
  // After a score, a loss evaluates the stage-complete rule as a score does: when it leaves 1 to
  // 3 balls in play the force-end timer runs, so balls stuck after the last score cannot hold
  // the stage for ever.
  if (inPlay) {
    if (gv::hasScored) CheckFireComplete(false);
    return;
  }
  if (gv::totalBallsSpawning != 0) return;
  gv::triggerDoubleMultipliers = 0;
  if (anyScored) {
    CheckFireComplete(false);
    return;
  }
  if (saveData) GA::LogLevelFail(saveData->rawLevel);
  plk::Sfx::Play("fail");
  if (skipLvlBtn) skipLvlBtn->Hide();
  if (outOfBalls) outOfBalls->Open();
}

void Core::CheckFireComplete(bool forced) {
  if (gv::levelDone) return;
  const int32_t n = CheckBalls();
  CancelInvoke("ForcedFireComplete");
  if (n >= 1 && n <= kForceEndMaxBalls && gv::totalBallsSpawning == 0 && gv::hasScored) BeginForceEndTimer();
  const bool complete = n == 0 ? (gv::totalBallsSpawning == 0 || forced) : forced;
  if (!complete) return;

  CancelInvoke("ForcedFireComplete");
  gv::levelDone = true;
  gv::hasScored = false;
  gv::levelLocation += 1;
  if (saveData) {
    GA::LogLevelComplete(saveData->rawLevel);
    saveData->rawLevel = Util::AddClamped(saveData->rawLevel, 1);
    if (saveData->levelSequence) {
      saveData->levelSequenceLocation = Util::AddClamped(saveData->levelSequenceLocation, 1);
      if (saveData->levelSequenceLocation >= saveData->levelSequence->Count())
        saveData->levelSequenceLocation = 0;
    }
  }
  if (skipLvlBtn) skipLvlBtn->Hide();
  gv::retriesThisLevel = 0;
  gv::triggerDoubleMultipliers = 0;
  gv::keyInLevel = 0;
  if (gv::levelLocation > 2 || (world && world->isBoss))
    InvokeOnPlay("RoundComplete", 0, [this] { RoundComplete(); });
  else
    InvokeOnPlay("NextLevel", kNextStageDelay, [this] { NextLevel(); });
}

void Core::ForcedFireComplete() {
  CheckFireComplete(true);
}

void Core::BeginForceEndTimer() {
  CancelInvoke("ForcedFireComplete");
  InvokeOnPlay("ForcedFireComplete", kForceEnd, [this] { ForcedFireComplete(); });
}

int32_t Core::CheckBalls() const {
  int32_t n = 0;
  for (size_t i = SettledBalls(); i < balls.size(); ++i)
    if (const Ball* b = balls[i].Get(); b && !b->scored && !b->lost) ++n;
  return n;
}

size_t Core::SettledBalls() const {
  if (settledBalls_ > balls.size() || (settledBalls_ > 0 && !(balls[settledBalls_ - 1].Id() == settledLast_))) {
    settledBalls_ = 0;
    settledAnyScored_ = false;
  }
  while (settledBalls_ < balls.size()) {
    const Ball* b = balls[settledBalls_].Get();
    if (b && !b->scored) break;  // scoring is for good; a lost ball may come back from a lock
    settledAnyScored_ = settledAnyScored_ || b;
    settledLast_ = balls[settledBalls_].Id();
    ++settledBalls_;
  }
  return settledBalls_;
}

void Core::KillBalls() {
  // Switched off at once: a destroyed ball lingers until the frame ends and would still collide,
  // knocking the ball a new stage drops in the same frame off its line.
  for (const plk::Handle<Ball>& h : balls)
    if (Ball* b = h.Get()) {
      b->gameObject().SetActive(false);
      plk::Scene::Destroy(&b->gameObject());
    }
  balls = {};
}

void Core::FireTextSpam(Ball* ball) {
  if (gv::activeTextSpam > kMaxLiveEffects) return;
  plk::GameObject* o = plk::Resources::Instantiate("textSpam");
  TextSpam* t = o ? o->GetComponent<TextSpam>() : nullptr;
  if (!t) return;
  // Counted once the component is found, so a failed creation takes up no slot.
  gv::activeTextSpam += 1;
  o->SetActive(true);
  t->FireMe(ball);
}

void Core::FireCoin(plk::GameObject* start, plk::GameObject* end, bool randomX) {
  if (gv::activeCoinSpam > kMaxLiveEffects) return;
  plk::GameObject* o = plk::Resources::Instantiate("coinSender");
  CoinSender* c = o ? o->GetComponent<CoinSender>() : nullptr;
  if (!c) return;
  gv::activeCoinSpam += 1;
  o->SetActive(true);
  c->FireMe(start, end, randomX);
}

void Core::UpdateCoins() {
  if (ballMenu) ballMenu->UpdateCoins();
  if (pickChestPopup) pickChestPopup->UpdateCoins();
  if (meterManager) meterManager->UpdateMeter(false);
}

void Core::ResetBallType() {
  KillBalls();
  SendBall(false);
}

void Core::AddKey() {
  if (saveData) saveData->keys = Util::AddClamped(saveData->keys, 1);
  plk::Sfx::Play("key");
  gv::SaveRecord();
}

void Core::CheckHasKeys() {
  if (levelComplete) levelComplete->ContinueKey();
}
