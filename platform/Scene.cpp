/*
 * Runs one scene's object tree through its frames. Tick advances time, steps the fixed-rate hooks,
 * gathers the components that need attention into one list, and uses that list for Start, Update
 * and LateUpdate, with scheduled calls, sequences and tweens in between. Destroy only marks and
 * queues ids; FlushDestroyed, at the end of Tick or from Clear, runs the last callbacks and frees
 * the objects. The raw pointers in the list rely on nothing being flushed earlier in the frame.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cassert>

#include "platform/Time.h"
#include "platform/Tween.h"

namespace plk {

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;  // a long hitch slows the game instead of spiralling
}

Scene::Scene() {
  assert(!current_ && "only one scene runs at a time: destroy the previous one first");
  current_ = this;
}

Scene::~Scene() {
  // Clear runs while current_ still points here, so OnDisable and OnDestroy can reach the scene;
  // sequences and calls they start are dropped right after.
  Clear();
  sequences_.clear();
  scheduler_.Clear();
  if (current_ == this) current_ = nullptr;
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
  return Adopt(std::make_unique<GameObject>(name), parent);
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  GameObject* raw = object.get();
  raw->parent_ = parent;
  GameObject::ActivityChanged();
  raw->SetSceneRecursive(this);
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  raw->Touch();
  raw->MarkFrameLoud();
  // Activation comes last, once the object has its parent, its scene and an owner in the tree, so
  // that Awake and OnEnable find it in place.
  if (raw->activeInHierarchy()) raw->PropagateActivation(false);
  return raw;
}

void Scene::ActivateComponent(Component* c) {
  if (c->destroyPending_ || !c->owner_->activeInHierarchy()) return;
  if (!c->awoken_) {
    // Set before the call, so a nested activation from Awake can't run it twice. Awake may also
    // disable or destroy the component, which is why the state is read again below.
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enabled_ && !c->enabledCalled_ && !c->destroyPending_) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void Scene::Destroy(GameObject* o) {
  if (!o || o->destroyPending_) return;
  Scene* s = o->scene_ ? o->scene_ : current_;
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* x = stack.back();
    stack.pop_back();
    x->destroyPending_ = true;
    for (auto& c : x->components_) c->destroyPending_ = true;
    for (auto& ch : x->children_) stack.push_back(ch.get());
  }
  // Just the top object is queued, since DestroyNow takes its subtree along. An id is kept rather
  // than a pointer, so an object already gone by the flush is skipped.
  if (s) s->pendingDestroy_.push_back(o->Id());
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyPending_) return;
  c->destroyPending_ = true;
  Scene* s = c->owner_ && c->owner_->scene_ ? c->owner_->scene_ : current_;
  if (s) s->pendingComponentDestroy_.push_back(c->Id());
}

void Scene::DetachRoot(GameObject* o, std::unique_ptr<GameObject>* out) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& p) { return p.get() == o; });
  if (it == roots_.end()) return;
  *out = std::move(*it);
  roots_.erase(it);
}

void Scene::DestroyNow(GameObject* o) {
  // Reactions first, deepest objects last, while the whole subtree still exists.
  std::vector<GameObject*> order{o};
  // order grows while it is being read, which is why this loop uses an index; parents land ahead
  // of their children.
  for (size_t i = 0; i < order.size(); ++i)
    for (auto& ch : order[i]->children_) order.push_back(ch.get());
  for (GameObject* x : order)
    for (auto& c : x->components_) {
      // OnDisable pairs with an earlier OnEnable, and OnDestroy with an earlier Awake, so a
      // component that was never activated gets neither.
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      scheduler_.CancelAll(c->Id());
    }
  // Ownership moves here first, so the list no longer holds the object when its destructor runs at
  // the end of the function.
  std::unique_ptr<GameObject> owned;
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [o](auto& p) { return p.get() == o; });
    if (it != sib.end()) {
      owned = std::move(*it);
      sib.erase(it);
    }
  } else {
    DetachRoot(o, &owned);
  }
}

void Scene::FlushDestroyed() {
  // Destroying may queue more destruction (OnDestroy reactions): loop until quiet.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<ObjectId> comps;
    // Swapped out so that reactions queue into a fresh list, which the outer loop picks up on its
    // next round.
    comps.swap(pendingComponentDestroy_);
    for (ObjectId id : comps) {
      auto* c = static_cast<Component*>(Object::Resolve(id));
      if (!c || !c->owner_) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      auto& list = c->owner_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<ObjectId> objs;
    objs.swap(pendingDestroy_);
    for (ObjectId id : objs)
      if (auto* o = static_cast<GameObject*>(Object::Resolve(id))) DestroyNow(o);
  }
}

void Scene::Clear() {
  for (auto& r : roots_) Destroy(r.get());
  FlushDestroyed();
  roots_.clear();
}

GameObject* Scene::Find(const std::string& name) const {
  for (auto& r : roots_)
    if (GameObject* f = r->FindDeep(name)) return f;
  return nullptr;
}

void Scene::CollectActive(GameObject* o, std::vector<Component*>& out) {
  if (!o->activeSelf_ || o->destroyPending_) return;
  for (auto& c : o->components_)
    if (c->enabled_ && !c->destroyPending_) out.push_back(c.get());
  for (auto& ch : o->children_) CollectActive(ch.get(), out);
}

// The frame's walk: the components to start, update or late-update. A started component with
// neither an Update nor a LateUpdate of its own is passed by, and so is a whole subtree the last
// walk found nothing in, until something in it changes (a component added or enabled, an object
// shown, added or moved: GameObject::MarkFrameLoud). Returns whether the subtree is walked again.
bool Scene::CollectFrame(GameObject* o, std::vector<Component*>& out, bool skipHeld) {
  if (o->frameQuiet_ || !o->activeSelf_ || o->destroyPending_) return false;
  // Returning true keeps the ancestors from being marked quiet, so the subtree is walked again
  // once play resumes.
  if (skipHeld && o->playClock_) return true;  // held play: the stage's reactions stand still
  bool loud = false;
  for (auto& c : o->components_) {
    if (!c->enabled_ || c->destroyPending_) continue;
    if (c->started_ && c->Lacks(Component::kUpdate) && c->Lacks(Component::kLateUpdate)) continue;
    out.push_back(c.get());
    loud = true;
  }
  // The recursive call stands on the left of the or, so each child is visited even when loud is
  // already true; short-circuiting would skip its components this frame.
  for (auto& ch : o->children_) loud = CollectFrame(ch.get(), out, skipHeld) || loud;
  o->frameQuiet_ = !loud;
  return loud;
}

void Scene::ForEachActive(const std::function<void(Component*)>& fn) {
  std::vector<Component*> list;
  for (auto& r : roots_) CollectActive(r.get(), list);
  // Components are deleted only at the end of the frame, so the pointers stay valid here.
  for (Component* c : list)
    if (c->isActiveAndEnabled()) fn(c);
}

Sequence& Scene::StartSequence(Component* owner) {
  auto seq = std::make_unique<Sequence>();
  seq->owner_ = owner ? owner->Id() : ObjectId{};
  seq->clock_ = owner ? owner->gameObject().clock() : Clock::Game;
  // Each sequence has its own allocation, so the returned reference survives growth of the vector;
  // it ends when Tick erases the finished sequence.
  sequences_.push_back(std::move(seq));
  return *sequences_.back();
}

void Scene::StopSequences(Component* owner) {
  for (auto& s : sequences_)
    if (owner && s->owner_ == owner->Id()) s->stopped_ = true;
}

void Scene::SendFocus(bool focused) { ForEachActive([&](Component* c) { c->OnApplicationFocus(focused); }); }
void Scene::SendPause(bool paused) { ForEachActive([&](Component* c) { c->OnApplicationPause(paused); }); }
void Scene::SendQuit() { ForEachActive([&](Component* c) { c->OnApplicationQuit(); }); }

void Scene::Tick(double dt) {
  Time::BeginFrame(dt);
  const int64_t frame = Time::frameCount();

  // Fixed steps, on the play clock: physics moves only the stage and the bowl.
  accumulator_ += Time::playDeltaExact();
  const double step = Time::fixedDeltaTime();
  int steps = 0;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over; the 1e-9
  // absorbs rounding that would delay a step by a frame.
  while (accumulator_ + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
    accumulator_ -= step;
    ++steps;
    for (auto& h : hooks_) {
      if (h.fixedStep) h.fixedStep(step);
      if (h.afterStep) h.afterStep();
    }
  }
  if (steps == kMaxFixedStepsPerFrame) accumulator_ = 0;

  for (auto& h : hooks_)
    if (h.preUpdate) h.preUpdate();

  // Start for components that have not started, then Update.
  scratch_.clear();
  const bool playHeld = Time::playHeld();
  for (auto& r : roots_) CollectFrame(r.get(), scratch_, playHeld);
  std::vector<Component*> list;
  list.swap(scratch_);
  // All pending Starts run before the first Update. Activity is checked again because an earlier
  // callback can disable a later component or hide its object; components created from here on
  // wait for the next frame's walk.
  for (Component* c : list)
    if (!c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  for (Component* c : list)
    if (c->started_ && !c->Lacks(Component::kUpdate) && c->isActiveAndEnabled()) c->Update();

  scheduler_.Run(frame);

  // Loops by index, as an action may start a sequence and grow the vector; s points at the
  // sequence itself, so it survives that.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    Sequence* s = sequences_[i].get();
    if (s->stopped_) continue;
    if (s->owner_.generation != 0 && !Object::Resolve(s->owner_)) {
      s->stopped_ = true;
      continue;
    }
    if (s->Advance(Time::Now(s->clock_))) s->stopped_ = true;
  }
  std::erase_if(sequences_, [](auto& s) { return s->stopped_; });

  Tween::Update();

  for (Component* c : list)
    if (c->started_ && !c->Lacks(Component::kLateUpdate) && c->isActiveAndEnabled()) c->LateUpdate();

  for (auto& h : hooks_)
    if (h.lateFrame) h.lateFrame();

  FlushDestroyed();
  list.clear();
  scratch_.swap(list);
}

}  // namespace plk
