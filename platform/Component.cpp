/*
 * Turns enabled-flag changes into activation callbacks and files timed calls with the current
 * scene's scheduler. The component's id is the key that ties each call to it for cancelling and
 * lookup. Due times are absolute, worked out from the chosen clock when the call is made.
 */
#include "platform/Component.h"

#include <cassert>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace plk {

Component::~Component() {
  if (Scene* s = Scene::Current()) s->scheduler().CancelAll(Id());
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Comes before the return below, so a component enabled under an inactive object is still walked
  // later.
  if (on && owner_) owner_->MarkFrameLoud();
  if (!owner_ || !owner_->scene() || !owner_->activeInHierarchy()) return;
  if (on) {
    owner_->scene()->ActivateComponent(this);
  } else if (enabledCalled_) {
    // Cleared first, so deactivating the object from inside OnDisable cannot call it a second
    // time.
    enabledCalled_ = false;
    OnDisable();
  }
}

namespace {
Scheduler& Sched() {
  assert(Scene::Current() && "scheduled calls need a running scene: create a plk::Scene first");
  return Scene::Current()->scheduler();
}
}  // namespace

void Component::Invoke(const std::string& name, double delay, std::function<void()> call) {
  const Clock c = owner_ ? owner_->clock() : Clock::Game;
  Sched().Add(Id(), name, Time::Now(c) + (delay < 0 ? 0 : delay), -1, std::move(call), c);
}

void Component::InvokeOnPlay(const std::string& name, double delay, std::function<void()> call) {
  Sched().Add(Id(), name, Time::playTime() + (delay < 0 ? 0 : delay), -1, std::move(call), Clock::Play);
}

void Component::InvokeRepeating(const std::string& name, double delay, double rate, std::function<void()> call) {
  const Clock c = owner_ ? owner_->clock() : Clock::Game;
  Sched().Add(Id(), name, Time::Now(c) + (delay < 0 ? 0 : delay), rate, std::move(call), c);
}

void Component::CancelInvoke(const std::string& name) { Sched().Cancel(Id(), name); }
void Component::CancelInvoke() { Sched().CancelAll(Id()); }
bool Component::IsInvoking(const std::string& name) const { return Sched().IsScheduled(Id(), name); }

}  // namespace plk
