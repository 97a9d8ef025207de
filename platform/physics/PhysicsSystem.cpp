#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace plk {

namespace {

// One system per scene; looked up by the components from their object's scene.
std::vector<std::pair<const Scene*, PhysicsSystem*>>& Systems() {
  static std::vector<std::pair<const Scene*, PhysicsSystem*>> systems;
  return systems;
}

// The measured step: one 60 Hz frame, which the world cuts finer wherever something moves fast.
constexpr double kFixedStep = 1.0 / 60.0;

bool SameRotation(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

bool NearlySame(const Pose& a, const Pose& b) {
  constexpr float kEps = 1e-6f;
  return (a.position - b.position).LengthSq() < kEps * kEps && std::abs(Dot(a.rotation, b.rotation)) > 1 - 1e-9f;
}

Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

bool Alive(const GameObject* o) { return o && !o->destroyPending() && o->activeInHierarchy(); }

// A scene object on the path from a collider up to its body's object, as it was when the
// collider was placed: a change means the collider moved within its body.
struct NodeSnap {
  GameObject* node;
  GameObject* parent;
  Vec3 position;
  Quat rotation;
  Vec3 scale;
  bool Same(const GameObject* o) const {
    return o->parent() == parent && o->localPosition() == position && SameRotation(o->localRotation(), rotation) &&
           o->localScale() == scale;
  }
};

NodeSnap Snap(GameObject* o) { return {o, o->parent(), o->localPosition(), o->localRotation(), o->localScale()}; }

enum class Reaction { Enter, Stay, Exit };

}  // namespace

class PhysicsSystem::Impl {
 public:
  struct Body {
    bool alive = false;
    BodyId id;
    GameObject* anchor = nullptr;  // the object the body follows
    Rigidbody* rb = nullptr;       // null: the implicit body of still geometry
    uint32_t rbIndex = 0;          // its place in rigidBodies
    std::vector<uint32_t> members;
    uint64_t seenVersion = 0;
    Vec3 seenLocalPosition;  // dynamic: the local pose written back after the last step
    Quat seenLocalRotation;
    Vec3 anchorScale{1, 1, 1};
    GameObject* anchorParent = nullptr;  // implicit bodies: re-parenting the anchor regroups them
    bool wasAwake = true;  // dynamic: moved in the last step, so its pose is written back once more
    // Dynamic: made since the last step at its object's pose, which follows its stage; the next
    // step places it there again instead of carrying it with the stage a second time.
    bool placed = false;
    bool carries = false;
  };
  struct Part {
    bool alive = false;
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    uint32_t body = 0;  // 0: waiting for one
    ColliderId id;
    uint64_t seenVersion = 0;
    std::vector<NodeSnap> chain;  // the collider's object up to, not including, the body's object
    Pose localPose;
    Vec3 scale;
  };

  Impl(Scene& s, PhysicsBackend backend, const WorldDef& def) : scene(s), world(CreatePhysicsWorld(backend, def)) {
    bodies.resize(1);  // slot 0 means "none"
    parts.resize(1);
  }

  Scene& scene;
  std::unique_ptr<PhysicsWorld> world;
  std::vector<Body> bodies;
  std::vector<uint32_t> freeBodies;
  std::vector<Part> parts;
  std::vector<uint32_t> freeParts;
  std::vector<uint32_t> pending;                            // parts waiting for a body
  std::unordered_map<const GameObject*, uint32_t> clusters;  // implicit bodies by their object
  std::vector<uint32_t> rigidBodies;                        // slots of Rigidbody bodies, any order
  std::vector<Component*> scratch;
  int liveBodies = 0;
  double stepSeconds = 0;  // accumulated over fixed steps until reset
  int peakContacts = 0;  // the most contacts of one step so far: the engine keeps room for them

  // ---- slots ----
  uint32_t NewBody() {
    uint32_t slot = Take(bodies, freeBodies);
    ++liveBodies;
    return slot;
  }
  void FreeBody(uint32_t slot) {
    Body& b = bodies[slot];
    if (b.id.generation) world->DestroyBody(b.id);
    if (b.rb) {
      // Swap-remove: a whole stage of balls goes at once.
      bodies[rigidBodies.back()].rbIndex = b.rbIndex;
      rigidBodies[b.rbIndex] = rigidBodies.back();
      rigidBodies.pop_back();
    } else {
      clusters.erase(b.anchor);
    }
    b = Body{};
    freeBodies.push_back(slot);
    --liveBodies;
  }
  uint32_t NewPart() { return Take(parts, freeParts); }

  // A fresh live record from the free list or the end of the table.
  template <class T>
  static uint32_t Take(std::vector<T>& table, std::vector<uint32_t>& free) {
    uint32_t slot;
    if (!free.empty()) {
      slot = free.back();
      free.pop_back();
    } else {
      slot = uint32_t(table.size());
      table.emplace_back();
    }
    table[slot] = T{};
    table[slot].alive = true;
    return slot;
  }

  static Pose WorldPose(const GameObject* o) { return {o->position(), o->rotation()}; }

  // ---- bodies ----
  uint32_t AddRigidbody(Rigidbody* rb, Vec3 velocity, Vec3 angularVelocity) {
    uint32_t slot = NewBody();
    Body& b = bodies[slot];
    b.rb = rb;
    b.anchor = &rb->gameObject();
    BodyDef def;
    def.type = rb->isKinematic() ? BodyType::Kinematic : BodyType::Dynamic;
    def.pose = WorldPose(b.anchor);
    def.linearVelocity = velocity;
    def.angularVelocity = angularVelocity;
    def.mass = rb->mass();
    def.linearDamping = rb->drag();
    def.angularDamping = rb->angularDrag();
    def.continuous = rb->collisionDetectionMode() != CollisionDetectionMode::Discrete;
    // A kinematic stage body at the top of its hierarchy carries like still geometry does.
    def.carries = rb->isKinematic() && !Nested(b.anchor);
    b.carries = def.carries;
    def.userData = slot;
    b.id = world->CreateBody(def);
    MarkSeen(b);
    b.placed = def.type == BodyType::Dynamic;
    b.rbIndex = uint32_t(rigidBodies.size());
    rigidBodies.push_back(slot);
    return slot;
  }

  uint32_t AddCluster(GameObject* anchor, bool solid) {
    uint32_t slot = NewBody();
    Body& b = bodies[slot];
    b.anchor = anchor;
    BodyDef def;
    def.type = BodyType::Kinematic;
    def.pose = WorldPose(anchor);
    // Still geometry grouped under a hierarchy root carries what rests on it; a piece that moves
    // within a carrying group sweeps and pushes instead (a ball is carried by one body only).
    def.carries = solid && !Nested(anchor);
    b.carries = def.carries;
    def.userData = slot;
    b.id = world->CreateBody(def);
    b.anchorParent = anchor->parent();
    MarkSeen(b);
    clusters[anchor] = slot;
    return slot;
  }

  // Whether an ancestor of `o` has a body already: a body under another never carries, so that
  // no ball is carried twice.
  bool Nested(const GameObject* o) const {
    for (const GameObject* a = o->parent(); a; a = a->parent()) {
      if (clusters.count(a)) return true;
      if (Rigidbody* rb = a->GetComponent<Rigidbody>(); rb && PhysicsSystem::SlotOf(*rb)) return true;
    }
    return false;
  }

  void MarkSeen(Body& b) {
    b.seenVersion = b.anchor->poseVersion();
    b.seenLocalPosition = b.anchor->localPosition();
    b.seenLocalRotation = b.anchor->localRotation();
    b.anchorScale = b.anchor->lossyScale();
  }

  // The Rigidbody's parts go back to waiting: the body that takes them is found again.
  void RemoveRigidbody(uint32_t slot) {
    Body& b = bodies[slot];
    for (uint32_t m : b.members) {
      parts[m].body = 0;
      parts[m].id = {};
      pending.push_back(m);
    }
    b.members.clear();
    FreeBody(slot);
  }

  // ---- parts ----
  uint32_t ResolveBody(Part& p) {
    GameObject* top = p.object;
    for (GameObject* o = p.object; o; o = o->parent()) {
      if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && PhysicsSystem::SlotOf(*rb)) return PhysicsSystem::SlotOf(*rb);
      if (auto it = clusters.find(o); it != clusters.end()) return it->second;
      top = o;
    }
    return AddCluster(top, !p.collider->isTrigger());
  }

  void Fit(const Part& p, const Body& b, const ColliderDef& shape, Pose& localPose, Vec3& scale) const {
    Quat inverse = b.anchor->rotation().Conjugate();
    Vec3 centre = p.object->TransformPoint(shape.localPose.position);
    Quat turn = shape.localPose.rotation;
    localPose.position = inverse * (centre - b.anchor->position());
    localPose.rotation = (inverse * p.object->rotation() * turn).Normalized();
    Vec3 lossy = p.object->lossyScale();
    // The shape's own turn (a capsule along x or z) swaps the axes its scale applies to.
    bool turned = turn.x != 0 || turn.y != 0 || turn.z != 0;
    scale = turned ? Abs(turn.Conjugate() * lossy) : lossy;
  }

  void Attach(uint32_t slot) {
    Part& p = parts[slot];
    // A mesh collider waits for its mesh (MeshAdder sets it right after adding the component).
    ColliderDef def = p.collider->Shape();
    bool mesh = def.shape == ShapeType::ConvexMesh || def.shape == ShapeType::TriangleMesh;
    if (mesh && (!def.mesh || def.mesh->vertices.empty())) return;
    uint32_t bs = ResolveBody(p);
    Body& b = bodies[bs];
    p.chain.clear();
    for (GameObject* o = p.object; o && o != b.anchor; o = o->parent()) p.chain.push_back(Snap(o));
    Fit(p, b, def, p.localPose, p.scale);
    def.localPose = p.localPose;
    def.scale = p.scale;
    def.material = p.collider->material();
    def.isTrigger = p.collider->isTrigger();
    def.contactEvents = p.collider->contactEvents();
    def.userData = slot;
    p.id = world->CreateCollider(b.id, def);
    p.body = bs;
    p.seenVersion = p.object->poseVersion();
    b.members.push_back(slot);
  }

  void Detach(uint32_t slot) {
    Part& p = parts[slot];
    if (!p.body) return;
    Body& b = bodies[p.body];
    if (world->IsValid(p.id)) world->DestroyCollider(p.id);
    std::erase(b.members, slot);
    uint32_t bs = p.body;
    p.body = 0;
    p.id = {};
    if (!b.rb && b.members.empty()) FreeBody(bs);
  }

  void Flush() {
    if (pending.empty()) return;
    std::vector<uint32_t> list;
    list.swap(pending);
    for (uint32_t slot : list)
      if (parts[slot].alive && !parts[slot].body) Attach(slot);
  }

  // The collider's place in its body changed (a scale, a child moved within a Rigidbody).
  void Refit(uint32_t slot) {
    Part& p = parts[slot];
    Body& b = bodies[p.body];
    ColliderDef shape = p.collider->Shape();
    Pose localPose;
    Vec3 scale;
    Fit(p, b, shape, localPose, scale);
    if (!NearlySame(localPose, p.localPose)) {
      Detach(slot);
      Attach(slot);
    } else if (!(scale == p.scale)) {
      p.scale = scale;
      world->SetScale(p.id, scale);
    }
  }

  // A piece moved within a group of still geometry: the subtree from `node` becomes a body of
  // its own that follows its object.
  void Split(uint32_t bodySlot, GameObject* node) {
    std::vector<uint32_t> moving;
    for (uint32_t m : bodies[bodySlot].members)
      for (const NodeSnap& n : parts[m].chain)
        if (n.node == node) {
          moving.push_back(m);
          break;
        }
    if (!clusters.count(node)) AddCluster(node, false);
    for (uint32_t m : moving) {
      Detach(m);
      Attach(m);
    }
  }

  // ---- the step ----
  void SyncIn() {
    Flush();
    // Parts that moved within their body. Collected first: splitting and refitting change lists.
    struct Move {
      uint32_t part;
      GameObject* node;  // topmost changed object on its path; null when only its path changed
      bool reparented;
    };
    std::vector<Move> moves;
    for (uint32_t bs = 1; bs < bodies.size(); ++bs) {
      Body& b = bodies[bs];
      if (!b.alive) continue;
      for (uint32_t m : b.members) {
        Part& p = parts[m];
        if (p.chain.empty()) continue;
        uint64_t v = p.object->poseVersion();
        if (v == p.seenVersion) continue;
        p.seenVersion = v;
        Move mv{m, nullptr, false};
        for (const NodeSnap& n : p.chain) {
          if (n.node->parent() != n.parent) mv.reparented = true;
          if (!n.Same(n.node)) mv.node = n.node;  // the last one found is the topmost
        }
        if (mv.node || mv.reparented) moves.push_back(mv);
      }
    }
    for (const Move& mv : moves) {
      Part& p = parts[mv.part];
      if (!p.alive || !p.body) continue;
      if (mv.reparented) {
        Detach(mv.part);
        Attach(mv.part);
      } else if (!bodies[p.body].rb) {
        Split(p.body, mv.node);
      } else {
        for (NodeSnap& n : p.chain) n = Snap(n.node);
        Refit(mv.part);
      }
    }
    // A group of still geometry put under another object joins the group found from there.
    std::vector<uint32_t> regroup;
    for (uint32_t bs = 1; bs < bodies.size(); ++bs)
      if (bodies[bs].alive && !bodies[bs].rb && bodies[bs].anchor->parent() != bodies[bs].anchorParent)
        regroup.push_back(bs);
    for (uint32_t bs : regroup) {
      std::vector<uint32_t> members = bodies[bs].members;
      for (uint32_t m : members) {
        Detach(m);  // the last one frees the body
        pending.push_back(m);
      }
    }
    Flush();
    const Vec3 g = world->GetGravity();
    for (uint32_t bs = 1; bs < bodies.size(); ++bs) {
      Body& b = bodies[bs];
      if (!b.alive) continue;
      uint64_t v = b.anchor->poseVersion();
      bool dynamic = b.rb && !b.rb->isKinematic();
      if (dynamic && b.rb->useGravity() == false) world->AddForce(b.id, g * -b.rb->mass());
      if (v == b.seenVersion && !b.placed) continue;
      b.seenVersion = v;
      if (!dynamic) {
        world->SetKinematicTarget(b.id, WorldPose(b.anchor));
      } else if (b.placed || !(b.anchor->localPosition() == b.seenLocalPosition) ||
                 !SameRotation(b.anchor->localRotation(), b.seenLocalRotation)) {
        // Game code placed the body: a teleport to where its object is now, on its stage as the
        // stage is about to be, so the stage's carrying leaves it there. An ancestor's motion
        // alone reaches a dynamic body only through the geometry that carries it.
        world->SetPoseAfterCarry(b.id, WorldPose(b.anchor));
        b.seenLocalPosition = b.anchor->localPosition();
        b.seenLocalRotation = b.anchor->localRotation();
        b.placed = false;
      }
      Vec3 s = b.anchor->lossyScale();
      if (!(s == b.anchorScale)) {
        b.anchorScale = s;
        std::vector<uint32_t> members = b.members;
        for (uint32_t m : members)
          if (parts[m].alive && parts[m].body == bs) Refit(m);
      }
    }
  }

  void Step(double dt) {
    const auto t0 = std::chrono::steady_clock::now();
    SyncIn();
    world->Step(float(dt));
    peakContacts = std::max(peakContacts, world->LastStepStats().contacts);
    SyncOut();
    stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  void SyncOut() {
    // Balls share a parent (the stage): its inverse pose is worked out once, not per ball.
    const GameObject* parent = nullptr;
    uint64_t parentVersion = 0;
    Mat4 toParent;
    Quat parentInverse;
    for (uint32_t bs : rigidBodies) {
      Body& b = bodies[bs];
      if (b.rb->isKinematic()) continue;
      // A body asleep since before this step has nothing new to write.
      bool awake = world->IsAwake(b.id);
      bool wrote = b.wasAwake;
      b.wasAwake = awake;
      if (!awake && !wrote && b.seenVersion == b.anchor->poseVersion()) continue;
      Pose pose = world->GetPose(b.id);
      if (const GameObject* p = b.anchor->parent()) {
        if (p != parent || p->poseVersion() != parentVersion) {
          parent = p;
          parentVersion = p->poseVersion();
          toParent = p->worldToLocal();
          parentInverse = p->rotation().Conjugate();
        }
        b.anchor->SetLocalPosition(toParent.TransformPoint(pose.position));
        b.anchor->SetLocalRotation(parentInverse * pose.rotation);
      } else {
        b.anchor->SetLocalPosition(pose.position);
        b.anchor->SetLocalRotation(pose.rotation);
      }
      b.seenVersion = b.anchor->poseVersion();
      b.seenLocalPosition = b.anchor->localPosition();
      b.seenLocalRotation = b.anchor->localRotation();
    }
  }

  // The part behind a collider id of this step's events, or null once it is gone.
  Part* PartOf(ColliderId id) {
    if (!world->IsValid(id)) return nullptr;
    uint64_t slot = world->GetUserData(id);
    if (slot == 0 || slot >= parts.size()) return nullptr;
    Part& p = parts[slot];
    return p.alive && p.id == id ? &p : nullptr;
  }

  // The objects whose components hear about a part: its own, and its Rigidbody's if another.
  void Receivers(const Part& p, GameObject* out[2]) {
    out[0] = p.object;
    const Body& b = bodies[p.body];
    out[1] = b.rb && b.anchor != p.object ? b.anchor : nullptr;
  }

  template <class Fn>
  void Send(GameObject* to, GameObject* other, Fn&& fn) {
    if (!to || !Alive(to) || !Alive(other)) return;
    scratch.clear();
    for (auto& c : to->components()) scratch.push_back(c.get());
    // Components are deleted only at the end of the frame, so the pointers stay valid.
    std::vector<Component*> list;
    list.swap(scratch);
    for (Component* c : list) {
      if (!Alive(to) || !Alive(other)) break;
      if (c->isActiveAndEnabled()) fn(*c, *other);
    }
    list.swap(scratch);
  }

  void Pair(ColliderId a, ColliderId b, Reaction r) {
    Part* pa = PartOf(a);
    Part* pb = PartOf(b);
    if (!pa || !pb) return;
    GameObject* ra[2];
    GameObject* rb[2];
    Receivers(*pa, ra);
    Receivers(*pb, rb);
    auto call = [r](Component& c, GameObject& other) {
      switch (r) {
        case Reaction::Enter: c.OnTriggerEnter(other); break;
        case Reaction::Stay: c.OnTriggerStay(other); break;
        case Reaction::Exit: c.OnTriggerExit(other); break;
      }
    };
    GameObject* otherA = pb->object;
    GameObject* otherB = pa->object;
    for (GameObject* o : ra) Send(o, otherA, call);
    for (GameObject* o : rb) Send(o, otherB, call);
  }

  void Deliver() {
    const TriggerEvents& ev = world->GetTriggerEvents();
    for (const TriggerEvent& e : ev.enter) Pair(e.trigger, e.visitor, Reaction::Enter);
    for (const TriggerEvent& e : ev.stay) Pair(e.trigger, e.visitor, Reaction::Stay);
    for (const TriggerEvent& e : ev.leave) Pair(e.trigger, e.visitor, Reaction::Exit);
    for (const ContactBeginEvent& e : world->GetContactBeginEvents()) {
      Part* pa = PartOf(e.a);
      Part* pb = PartOf(e.b);
      if (!pa || !pb) continue;
      float speed = e.approachSpeed;
      auto call = [speed](Component& c, GameObject& other) { c.OnCollisionEnter(other, speed); };
      GameObject* ra[2];
      GameObject* rb[2];
      Receivers(*pa, ra);
      Receivers(*pb, rb);
      GameObject* otherA = pb->object;
      GameObject* otherB = pa->object;
      for (GameObject* o : ra) Send(o, otherA, call);
      for (GameObject* o : rb) Send(o, otherB, call);
    }
  }

  // ---- queries ----
  // Bounding sphere of a part in world space.
  bool Bounds(const Part& p, Vec3& centre, float& radius) const {
    if (!p.alive || !p.body) return false;
    const Body& b = bodies[p.body];
    Pose body = world->GetPose(b.id);
    centre = body.position + body.rotation * p.localPose.position;
    ColliderDef d = p.collider->Shape();
    Vec3 s = Abs(p.scale);
    float m = std::max({s.x, s.y, s.z});
    switch (d.shape) {
      case ShapeType::Sphere: radius = d.radius * m; break;
      case ShapeType::Box: radius = Vec3::Scale(d.halfExtents, s).Length(); break;
      case ShapeType::Capsule: radius = std::max(d.radius * m, d.height * 0.5f * s.y); break;
      default: {
        radius = 0;
        if (d.mesh)
          for (const Vec3& v : d.mesh->vertices) radius = std::max(radius, Vec3::Scale(v, s).Length());
        break;
      }
    }
    return true;
  }
};

PhysicsSystem& PhysicsSystem::Install(Scene& scene, const WorldDef& def) {
  return Install(scene, DefaultPhysicsBackend(), def);
}

PhysicsSystem& PhysicsSystem::Install(Scene& scene, PhysicsBackend backend, const WorldDef& def) {
  assert(!Of(&scene) && "this scene has its physics already");
  std::shared_ptr<PhysicsSystem> system(new PhysicsSystem(scene, backend, def));
  Systems().push_back({&scene, system.get()});
  Time::SetFixedDeltaTime(kFixedStep);
  FrameHooks hooks;
  // The scene's hooks own the system: it lives exactly as long as the scene.
  hooks.fixedStep = [system](double dt) { system->impl_->Step(dt); };
  hooks.afterStep = [raw = system.get()] { raw->impl_->Deliver(); };
  scene.AddHooks(std::move(hooks));
  // What is active already joins now.
  std::vector<Rigidbody*> rbs;
  std::vector<Collider*> colliders;
  for (auto& root : scene.roots()) {
    root->GetComponentsInChildren<Rigidbody>(rbs);
    root->GetComponentsInChildren<Collider>(colliders);
  }
  for (Rigidbody* rb : rbs)
    if (rb->isActiveAndEnabled()) system->Register(*rb);
  for (Collider* c : colliders)
    if (c->isActiveAndEnabled()) system->Register(*c);
  return *system;
}

uint32_t PhysicsSystem::SlotOf(const Rigidbody& rb) { return rb.slot_; }

PhysicsSystem* PhysicsSystem::Of(const Scene* scene) {
  if (!scene) return nullptr;
  for (auto& [s, p] : Systems())
    if (s == scene) return p;
  return nullptr;
}

PhysicsSystem::PhysicsSystem(Scene& scene, PhysicsBackend backend, const WorldDef& def)
    : impl_(std::make_unique<Impl>(scene, backend, def)) {}

PhysicsSystem::~PhysicsSystem() {
  std::erase_if(Systems(), [this](auto& e) { return e.second == this; });
  // Components outliving the scene's physics (none should) must not name its records.
  for (auto& b : impl_->bodies)
    if (b.alive && b.rb) b.rb->slot_ = 0;
  for (auto& p : impl_->parts)
    if (p.alive) p.collider->slot_ = 0;
}

Vec3 PhysicsSystem::gravity() const { return impl_->world->GetGravity(); }
void PhysicsSystem::SetGravity(Vec3 g) { impl_->world->SetGravity(g); }
int PhysicsSystem::bodyCount() const { return impl_->liveBodies; }
int PhysicsSystem::peakContacts() const { return impl_->peakContacts; }
int PhysicsSystem::colliderCount() const {
  return static_cast<int>(impl_->parts.size() - impl_->freeParts.size());
}
StepStats PhysicsSystem::lastStepStats() const { return impl_->world->LastStepStats(); }
double PhysicsSystem::frameStepSeconds() const { return impl_->stepSeconds; }
void PhysicsSystem::ResetFrameSeconds() { impl_->stepSeconds = 0; }
PhysicsWorld& PhysicsSystem::world() { return *impl_->world; }

void PhysicsSystem::FixedStep(double dt) {
  impl_->Step(dt);
  impl_->Deliver();
}

void PhysicsSystem::Register(Rigidbody& rb) {
  if (rb.slot_) return;
  rb.slot_ = impl_->AddRigidbody(&rb, rb.pendingVelocity_, rb.pendingAngularVelocity_);
  rb.pendingVelocity_ = {};
  rb.pendingAngularVelocity_ = {};
  // Colliders below that now belong to this body move over to it.
  std::vector<Collider*> below;
  rb.gameObject().GetComponentsInChildren<Collider>(below);
  for (Collider* c : below) {
    if (!c->slot_) continue;
    Impl::Part& p = impl_->parts[c->slot_];
    if (p.body == rb.slot_) continue;
    Rigidbody* owner = c->attachedRigidbody();
    if (owner != &rb) continue;
    impl_->Detach(c->slot_);
    impl_->pending.push_back(c->slot_);
  }
}

void PhysicsSystem::Unregister(Rigidbody& rb) {
  if (!rb.slot_) return;
  uint32_t slot = rb.slot_;
  rb.slot_ = 0;
  impl_->RemoveRigidbody(slot);
}

void PhysicsSystem::Register(Collider& c) {
  if (c.slot_) return;
  uint32_t slot = impl_->NewPart();
  Impl::Part& p = impl_->parts[slot];
  p.collider = &c;
  p.object = &c.gameObject();
  impl_->pending.push_back(slot);
  c.slot_ = slot;
}

void PhysicsSystem::Unregister(Collider& c) {
  if (!c.slot_) return;
  uint32_t slot = c.slot_;
  c.slot_ = 0;
  impl_->Detach(slot);
  std::erase(impl_->pending, slot);
  impl_->parts[slot] = Impl::Part{};
  impl_->freeParts.push_back(slot);
}

void PhysicsSystem::Rebuild(Collider& c) {
  if (!c.slot_) return;
  impl_->Detach(c.slot_);
  impl_->pending.push_back(c.slot_);
}

void PhysicsSystem::ApplyMaterial(Collider& c) {
  if (!c.slot_) return;
  Impl::Part& p = impl_->parts[c.slot_];
  if (p.body) impl_->world->SetMaterial(p.id, c.material());
}

void PhysicsSystem::ApplySettings(Rigidbody& rb) {
  if (!rb.slot_) return;
  Impl::Body& b = impl_->bodies[rb.slot_];
  if (b.carries != (rb.isKinematic() && !impl_->Nested(b.anchor))) {
    // Carrying is fixed when a body is made: a stage body made kinematic is made again.
    Unregister(rb);
    Register(rb);
    return;
  }
  PhysicsWorld& w = *impl_->world;
  BodyType type = rb.isKinematic() ? BodyType::Kinematic : BodyType::Dynamic;
  if (w.GetType(b.id) != type) {
    w.SetType(b.id, type);
    impl_->MarkSeen(b);
  }
  w.SetMass(b.id, rb.mass());
  w.SetContinuous(b.id, rb.collisionDetectionMode() != CollisionDetectionMode::Discrete);
}

BodyId PhysicsSystem::BodyOf(const Rigidbody& rb) const {
  if (!rb.slot_) return {};
  impl_->Flush();
  return impl_->bodies[rb.slot_].id;
}

void PhysicsSystem::Teleport(Rigidbody& rb, const Pose& pose) {
  GameObject& o = rb.gameObject();
  o.SetPosition(pose.position);
  o.SetRotation(pose.rotation);
  if (!rb.slot_) return;
  Impl::Body& b = impl_->bodies[rb.slot_];
  impl_->world->SetPose(b.id, pose);
  impl_->MarkSeen(b);
}

void PhysicsSystem::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out) const {
  for (size_t i = 1; i < impl_->parts.size(); ++i) {
    const Impl::Part& p = impl_->parts[i];
    Vec3 c;
    float r;
    if (impl_->Bounds(p, c, r) && Distance(c, centre) <= r + radius) out.push_back(p.collider);
  }
}

}  // namespace plk
