#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace plk {

class Scene;

// A named scene object in a transform hierarchy. Children are owned by their parent, roots by
// the scene. Destruction is deferred to the end of the frame.
class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  std::string tag;
  int layer = 0;

  // Active state of the object itself, and in the hierarchy (itself and every ancestor).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeSeen_ == activityClock_ ? activeCached_ : RefreshActive(); }
  void SetActive(bool on);

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Re-parents; null makes it a root of the scene. worldPositionStays keeps the world pose.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  GameObject* FindChild(const std::string& pathOrName) const;  // "a/b/c" or a direct child's name
  GameObject* FindDeep(const std::string& name);               // depth-first, itself included
  bool IsChildOf(const GameObject* ancestor) const;
  Scene* scene() const { return scene_; }
  // The object and everything below it run on the play clock (Time.h): a stage, the bowl.
  void SetPlayClock(bool on) { playClock_ = on; }
  bool onPlayClock() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (o->playClock_) return true;
    return false;
  }
  Clock clock() const { return onPlayClock() ? Clock::Play : Clock::Game; }

  // Local pose.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; Touch(); }
  void SetLocalRotation(const Quat& q) { localRotation_ = q.Normalized(); Touch(); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }
  void SetLocalScale(const Vec3& s) { localScale_ = s; Touch(); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return localToWorld().Inverse(); }
  Vec3 TransformPoint(const Vec3& local) const { return localToWorld().TransformPoint(local); }
  Vec3 InverseTransformPoint(const Vec3& world) const { return worldToLocal().TransformPoint(world); }
  // Bumped whenever this object's or an ancestor's pose may have changed (physics sync reads it).
  uint64_t poseVersion() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    // A final type matches only itself: one type compare instead of a failed cast's walk.
    if constexpr (std::is_final_v<T>) {
      for (auto& c : components_) {
        const Component& k = *c;
        if (typeid(k) == typeid(T) && !c->destroyPending_) return static_cast<T*>(c.get());
      }
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (T* t = GetComponent<T>(); t && (includeInactive || activeInHierarchy())) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    CollectBelow(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroyPending() const { return destroyPending_; }

 private:
  // Below an active object, a child is active in the hierarchy when it is active itself.
  template <class T>
  void CollectBelow(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    for (auto& ch : children_)
      if (includeInactive || ch->activeSelf_) ch->CollectBelow(out, includeInactive);
  }
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void Touch();
  void SetSceneRecursive(Scene* s);
  void PropagateActivation(bool wasActive);
  // Something under this object may have a reaction for the frame to call again: it and every
  // ancestor are walked at the next frame (see Scene::CollectFrame).
  void MarkFrameLoud() {
    for (GameObject* o = this; o; o = o->parent_) o->frameQuiet_ = false;
  }

  std::string name_;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool playClock_ = false;
  bool frameQuiet_ = false;  // the frame's last walk found nothing to call in this subtree
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t poseVersion_ = 1;
  // activeInHierarchy as last worked out, good while no object's activity or parent has changed
  // since (the clock in GameObject.cpp counts those changes).
  mutable uint64_t activeSeen_ = 0;
  mutable bool activeCached_ = false;
  static inline uint64_t activityClock_ = 1;  // moves on at every change of an activity or a parent
  static void ActivityChanged() { ++activityClock_; }
  bool RefreshActive() const;
};

inline bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && !destroyPending_ && owner_->activeInHierarchy();
}

}  // namespace plk
