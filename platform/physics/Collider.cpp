/*
 * Ties a collider component to its scene's physics system: enabling registers it, disabling
 * unregisters it, and setters pass changes on only while slot_ is non-zero. Trigger and
 * contact-event changes rebuild the shape, while a material change is applied without one.
 */
#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace plk {

namespace {
PhysicsSystem* SystemOf(const Component& c) { return PhysicsSystem::Of(c.gameObject().scene()); }
}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  Rebuild();
}

void Collider::SetMaterial(std::optional<PhysicsMaterial> m) {
  material_ = m;
  if (PhysicsSystem* s = slot_ ? SystemOf(*this) : nullptr) s->ApplyMaterial(*this);
}

void Collider::SetContactEvents(bool on) {
  if (contactEvents_ == on) return;
  contactEvents_ = on;
  Rebuild();
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::Rebuild() {
  if (PhysicsSystem* s = slot_ ? SystemOf(*this) : nullptr) s->Rebuild(*this);
}

void Collider::OnEnable() {
  if (PhysicsSystem* s = SystemOf(*this)) s->Register(*this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* s = slot_ ? SystemOf(*this) : nullptr) s->Unregister(*this);
}

// Destruction may follow a disable; the slot_ test in OnDisable lets a collider without a record
// pass.
void Collider::OnDestroy() { OnDisable(); }

}  // namespace plk
