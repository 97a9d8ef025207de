/*
 * Keeps the object tree: local poses combined up the parent chain into world poses, cached active
 * state, and the move of a subtree between owners. A change of activity or parent first moves the
 * shared activity clock, which outdates the cached flags, and then PropagateActivation compares
 * old and new state to call the component reactions. Pose changes end in Touch, whose growing
 * stamps let a reader notice movement of an object or its ancestors.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/Scene.h"

namespace plk {

namespace {
// One counter for all objects, so a new stamp is larger than each earlier one and the maximum in
// poseVersion must rise when an ancestor moves.
uint64_t gPoseClock = 1;
}

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  children_.clear();
  components_.clear();
}

bool GameObject::RefreshActive() const {
  activeCached_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
  activeSeen_ = activityClock_;
  return activeCached_;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Taken before the flag changes; afterwards the old state could not be worked out.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  ActivityChanged();
  if (on) MarkFrameLoud();
  PropagateActivation(was);
}

void GameObject::PropagateActivation(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive || !scene_) return;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o != this && !o->activeSelf_) continue;  // its subtree did not change state
    // Indexed, with the size read again each round, because a reaction may add components and so
    // reallocate the vector.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyPending_) continue;
      if (now) {
        scene_->ActivateComponent(c);
      } else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
    // Pushed in reverse so that the stack hands the first child back first.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  MarkFrameLoud();
  if (scene_ && activeInHierarchy()) scene_->ActivateComponent(raw);
}

void GameObject::Touch() { poseVersion_ = ++gPoseClock; }

uint64_t GameObject::poseVersion() const {
  uint64_t v = 0;
  for (const GameObject* o = this; o; o = o->parent_) v = std::max(v, o->poseVersion_);
  return v;
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& ch : children_) ch->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  assert(!(newParent && newParent->IsChildOf(this)) && "cannot parent an object under its own descendant");
  // The world pose and active state must be read while the old parent still applies.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool wasActive = activeInHierarchy();

  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
    assert(it != sib.end());
    // Ownership is held here between the two lists; erasing without the move would destroy this
    // object.
    self = std::move(*it);
    sib.erase(it);
  } else if (scene_) {
    scene_->DetachRoot(this, &self);
  }
  assert(self && "SetParent on an object no scene or parent owns");
  parent_ = newParent;
  ActivityChanged();
  MarkFrameLoud();
  if (newParent) {
    newParent->children_.push_back(std::move(self));
    if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
  } else {
    Scene* s = scene_ ? scene_ : Scene::Current();
    s->roots_.push_back(std::move(self));
    SetSceneRecursive(s);
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    // Divides out the parent's scale: a world scale of 6 under a parent scaled 2 becomes a local
    // 3. An axis the parent scales by 0 keeps the world figure instead of dividing by zero.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  Touch();
  PropagateActivation(wasActive);
}

GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (cur) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name_ == part && !ch->destroyPending_) {
        next = ch.get();
        break;
      }
    // On the last segment next is the answer, null included; an empty segment, as in "a//b", looks
    // for a child with an empty name.
    if (!next || slash == std::string::npos) return const_cast<GameObject*>(next);
    cur = next;
    start = slash + 1;
  }
  return nullptr;
}

GameObject* GameObject::FindDeep(const std::string& name) {
  if (name_ == name && !destroyPending_) return this;
  for (auto& ch : children_)
    if (GameObject* f = ch->FindDeep(name)) return f;
  return nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

Mat4 GameObject::localToWorld() const {
  Mat4 m = Mat4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->localToWorld().TransformPoint(localPosition_) : localPosition_;
}

Quat GameObject::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

Vec3 GameObject::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void GameObject::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->worldToLocal().TransformPoint(p) : p);
}

void GameObject::SetRotation(const Quat& q) {
  // For a unit quaternion the conjugate is the inverse, so this takes the parent's turn off q.
  SetLocalRotation(parent_ ? parent_->rotation().Conjugate() * q : q);
}

}  // namespace plk
