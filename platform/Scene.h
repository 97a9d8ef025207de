#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scheduler.h"

namespace plk {

// A backend that steps with the frame (physics, audio, SDK stand-ins). Hooks run in the order
// they were added.
struct FrameHooks {
  std::function<void(double fixedDt)> fixedStep;  // each fixed physics step
  std::function<void()> afterStep;                // after each fixed step: deliver events
  std::function<void()> preUpdate;                // once a frame before Update
  std::function<void()> lateFrame;                // once a frame after LateUpdate
};

// Owns the scene objects and runs the frame: fixed steps, Start, Update, scheduled calls,
// sequences, tweens, LateUpdate, then deferred destruction.
class Scene {
 public:
  Scene();
  ~Scene();

  // The scene that runs now (one at a time).
  static Scene* Current() { return current_; }

  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // Takes ownership of an object built elsewhere (a prefab factory) as a root or under parent.
  GameObject* Adopt(std::unique_ptr<GameObject> object, GameObject* parent = nullptr);
  // Deferred to the end of the frame; the object and its components stay usable until then.
  static void Destroy(GameObject* o);
  static void Destroy(Component* c);
  // Destroys every object now (a scene load), running OnDisable/OnDestroy.
  void Clear();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* Find(const std::string& name) const;  // first object with this name, depth-first

  // One frame of `dt` game seconds (before the time scale).
  void Tick(double dt);
  // Fixed physics steps of Time::fixedDeltaTime, with the accumulator.
  void AddHooks(FrameHooks hooks) { hooks_.push_back(std::move(hooks)); }

  Scheduler& scheduler() { return scheduler_; }
  Sequence& StartSequence(Component* owner);
  void StopSequences(Component* owner);

  // Application events, delivered to every active component.
  void SendFocus(bool focused);
  void SendPause(bool paused);
  void SendQuit();

  // Called by objects entering the scene; runs Awake/OnEnable for a component that is now active.
  void ActivateComponent(Component* c);

 private:
  friend class GameObject;
  void CollectActive(GameObject* o, std::vector<Component*>& out);
  bool CollectFrame(GameObject* o, std::vector<Component*>& out, bool skipHeld);
  void FlushDestroyed();
  void DestroyNow(GameObject* o);
  void DetachRoot(GameObject* o, std::unique_ptr<GameObject>* out);
  void ForEachActive(const std::function<void(Component*)>& fn);

  static inline Scene* current_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<ObjectId> pendingDestroy_;
  std::vector<ObjectId> pendingComponentDestroy_;
  std::vector<std::unique_ptr<Sequence>> sequences_;
  std::vector<FrameHooks> hooks_;
  std::vector<Component*> scratch_;
  Scheduler scheduler_;
  double accumulator_ = 0;
};

}  // namespace plk
