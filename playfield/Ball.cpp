/*
 * Sorts what a ball touches and acts on the first match: key, entry teleporter, goal, lock zone,
 * then gate. The scored and lost flags and the list of passed gates keep an event from counting
 * twice, while forceAdding carries a mover's push from the trigger callbacks to Update. Display
 * balls ignore what they enter and just turn in place.
 */
#include "playfield/Ball.h"

#include "common/BallSkins.h"
#include "common/BallType.h"
#include "common/CoreApi.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/Doubler.h"
#include "playfield/ForceMover.h"
#include "playfield/GoalTrigger.h"
#include "playfield/Key.h"
#include "playfield/LockZone.h"
#include "playfield/PieceSurface.h"
#include "playfield/Teleporter.h"

void Ball::ShowSkin(int id) {
  if (id < 0 || id >= BallSkins::kCount) {
    if (model) model->SetActive(false);
    shownSkin_ = -1;
    return;
  }
  if (!model) model = BallSkins::BuildModel(id, gameObject());
  // A skin already on show is not dressed again, so a change of black alone would be missed here;
  // ToggleBlack dresses the model itself.
  if (id != shownSkin_ || !model->activeSelf()) BallSkins::Dress(*model, id, black);
  model->SetActive(true);
  shownSkin_ = id;
}

void Ball::SetType(const BallType* type) {
  savedType = type;
  ShowSkin(type ? type->_id : -1);
}

void Ball::SetTypeViewed(const BallType* type) { ShowSkin(type ? type->_id : -1); }

int Ball::ShownSkin() const { return model && model->activeSelf() ? shownSkin_ : -1; }

void Ball::ToggleBlack(bool on) {
  black = on;
  if (model && shownSkin_ >= 0) BallSkins::Dress(*model, shownSkin_, black);
}

void Ball::SetupViewer() {
  viewMode = true;
  if (rigid) rigid->SetIsKinematic(true);
}

void Ball::AddCollider(Doubler* gate) { hitTriggers.emplace_back(gate); }

bool Ball::HasPassed(const Doubler* gate) const {
  for (const plk::Handle<Doubler>& h : hitTriggers)
    if (h.Get() == gate) return true;
  return false;
}

void Ball::KillMe() { gameObject().SetActive(false); }

void Ball::SplodeMe() {
  gameObject().SetActive(true);
  if (rigid) rigid->AddExplosionForce(5000, gameObject().position(), 5, 3);
}

void Ball::Update() {
  plk::GameObject& o = gameObject();
  if (viewMode) {
    plk::Vec3 e = o.localEulerAngles();
    o.SetLocalEulerAngles({290, e.y + 1, 0});
    return;
  }
  // A scored ball stays active for 0.1 s until KillMe, and the scored test keeps a fall in that
  // time from being reported as a loss.
  if (o.localPosition().y < kLostBelowY && !lost && !scored) {
    lost = true;
    o.SetActive(false);
    if (gv::core) gv::core->LostBall();
  }
  if ((forceAdding.x != 0 || forceAdding.y != 0 || forceAdding.z != 0) && rigid) rigid->AddForce(forceAdding);
}

void Ball::OnTriggerStay(plk::GameObject& other) {
  if (ForceMover* f = other.GetComponent<ForceMover>()) forceAdding = f->GetForce();
}

void Ball::OnTriggerExit(plk::GameObject& other) {
  if (other.GetComponent<ForceMover>()) forceAdding = {};
}

void Ball::OnTriggerEnter(plk::GameObject& other) {
  if (gv::levelDone || viewMode) return;
  if (Key* key = other.GetComponent<Key>()) {
    key->TriggerCollected();
    return;
  }
  Teleporter* tele = other.GetComponent<Teleporter>();
  if (tele && tele->isIn) {
    if (Teleporter* exit = tele->outTeleport.Get()) {
      plk::Vec3 to = exit->ArrivalPoint(PieceSurface::BallRadius(gameObject()));
      if (rigid) rigid->SetPosition(to);
      else gameObject().SetPosition(to);
    }
    return;
  }
  if (other.GetComponent<GoalTrigger>() && !scored) {
    scored = true;
    // Set before FireScored, so amt already holds this ball's value when the controller is handed
    // the ball; no type counts as 1.
    amt = savedType ? savedType->_value : 1;
    if (gv::core) gv::core->FireScored(this);
    Invoke("KillMe", 0.1, [this] { KillMe(); });
    return;
  }
  if (LockZone* zone = other.GetComponent<LockZone>()) {
    if (!zone->hasExploded) zone->FeedBall(*this);
    return;
  }
  if (Doubler* gate = other.GetComponent<Doubler>(); gate && !HasPassed(gate)) PassGate(*gate);
}

void Ball::PassGate(Doubler& gate) {
  // Shrinks by 0.03 down to a floor of 0.03: a ball at 0.05 goes to 0.03 and stays there. A
  // forceSize other than -1 replaces the result, floor included.
  savedScale = std::max(savedScale - 0.03f, 0.03f);
  if (gate.forceSize != -1) savedScale = gate.forceSize;
  plk::Tween::Scale(&gameObject(), {savedScale, savedScale, savedScale}, 0);
  hitTriggers.emplace_back(&gate);
  // This ball counts as the first, so a doubleAmt of 3 queues two copies and 1 or less queues
  // none.
  for (int i = 1; i < gate.doubleAmt; ++i) gate.QueueCopy(this);
}
