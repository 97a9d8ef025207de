/*
 * Runs the physics world on Bullet. WorldBase supplies the body and collider records by slot
 * number; the same slots index bodies_ and shapes_, which own the Bullet objects. A collider
 * change becomes a new shape for its body through Rebuild, which takes the body out of the
 * dynamics world and puts it back. During a step Bullet calls CombineMaterials for contacts, and
 * the user pointer and user index set at creation lead from there back to the collider's material.
 * After the step ReportContacts hands the touches to WorldBase.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/PhysicsBackends.h"
#include "platform/physics/WorldBase.h"

namespace plk {
namespace {

constexpr btScalar kMargin = 0.002;  // m; Bullet's 4 cm default is as big as a ball here

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

// Owns one collider's shape together with the data it points into: Bullet keeps raw pointers to
// meshArray and, through it, to vertices and indices. Members are assigned in declaration order,
// so clearing a record frees the shape before its mesh data.
struct BulletShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> vertices;
  std::vector<int> indices;
};

struct BulletBody {
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<uint32_t> parts;  // the collider of each compound child (or the single shape)
  bool clicks = false;          // a part asks for contact events
  Vec3 before;                  // linear velocity before the sub-step, when it clicks
};

class BulletWorld;
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1);

class BulletWorld final : public WorldBase {
 public:
  explicit BulletWorld(const WorldDef& def)
      : WorldBase(def),
        dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(ToBt(def.gravity));
    world_.getSolverInfo().m_numIterations = def.solverIterations;
    // Two friction directions per contact, as ODE has: with one, stacked balls creep sideways.
    world_.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // Overlap left in resting contact: pushing balls fully apart loses the contact and they
    // drop for a step, again and again (a jitter of g * dt).
    world_.getSolverInfo().m_linearSlop = 0.0005f;
    // Sweeps ignore approaches shorter than this per step, m: below the smallest ball's radius,
    // so none skips a thin wall (the 4 cm default lets one through at 2 m/s), yet not so small
    // that every ball in a stream is stopped against its neighbours.
    world_.getDispatchInfo().m_allowedCcdPenetration = 0.01f;
    // One function pointer serves the whole process, so every world installs the same function and
    // a contact finds its own world through the body's user pointer.
    gContactAddedCallback = &CombineMaterials;
    gContactBreakingThreshold = def.contactMargin;  // process-wide in Bullet
  }

  // Bodies have to leave world_ while they still exist: bodies_ is declared later and so is
  // destroyed first, and world_'s destructor walks the objects it still holds.
  ~BulletWorld() override { DestroyAll(); }

  PhysicsBackend Backend() const override { return PhysicsBackend::Bullet; }

  // Friction and bounce of the collider behind a contact's side.
  const PhysicsMaterial& MaterialAt(const btCollisionObject* object, int childIndex) const {
    const BulletBody& b = bodies_[uint32_t(object->getUserIndex())];
    // childIndex counts compound children only when there is a compound; for a lone triangle mesh
    // Bullet passes a triangle number, which must not index parts. The first part answers then, so
    // a body in contact needs at least one collider.
    uint32_t part = b.compound && childIndex >= 0 && size_t(childIndex) < b.parts.size() ? b.parts[childIndex]
                                                                                          : b.parts.front();
    return MaterialOf(part);
  }

 protected:
  void EngineCreateBody(uint32_t index, Vec3 lin, Vec3 ang) override {
    if (bodies_.size() <= index) bodies_.resize(index + 1);
    const BodyRecord& r = Body(index);
    BulletBody& b = bodies_[index];
    bool dynamic = r.def.type == BodyType::Dynamic;
    // Mass 0 makes Bullet treat the body as unmoved by forces. No motion state is given, so poses
    // are read straight from the body, and the empty shape stands in until Rebuild sets a real
    // one.
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? r.def.mass : 0, nullptr, &empty_);
    info.m_startWorldTransform = ToBt(r.pose);
    info.m_linearDamping = r.def.linearDamping;
    info.m_angularDamping = r.def.angularDamping;
    info.m_linearSleepingThreshold = 0.01;
    info.m_angularSleepingThreshold = 0.2;
    b.rb = std::make_unique<btRigidBody>(info);
    btRigidBody* rb = b.rb.get();
    // The index leads from a contact back to bodies_ and the pointer to this world. Without the
    // material flag on either body Bullet would not call CombineMaterials for their contacts.
    rb->setUserIndex(int(index));
    rb->setUserPointer(this);
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (r.def.type == BodyType::Kinematic) {
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->forceActivationState(ISLAND_SLEEPING);
    } else if (r.def.type == BodyType::Static) {
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    } else {
      rb->setLinearVelocity(ToBt(lin));
      rb->setAngularVelocity(ToBt(ang));
      if (!Def().allowSleep || !r.def.allowSleep) rb->forceActivationState(DISABLE_DEACTIVATION);
    }
    AddToWorld(index);
  }

  void EngineDestroyBody(uint32_t index) override {
    BulletBody& b = bodies_[index];
    world_.removeRigidBody(b.rb.get());
    b = BulletBody{};
  }

  void EngineAddCollider(uint32_t index) override {
    if (shapes_.size() <= index) shapes_.resize(index + 1);
    const ColliderDef& d = Collider(index).def;
    BulletShape& s = shapes_[index];
    // Primitives use the size of the scale, so a mirrored object (-2) still gets positive extents;
    // the mesh cases use d.scale with its sign and come out mirrored.
    Vec3 sc{std::abs(d.scale.x), std::abs(d.scale.y), std::abs(d.scale.z)};
    switch (d.shape) {
      case ShapeType::Sphere: s.shape = std::make_unique<btSphereShape>(d.radius * std::max({sc.x, sc.y, sc.z})); break;
      case ShapeType::Box:
        s.shape = std::make_unique<btBoxShape>(ToBt(Vec3::Scale(d.halfExtents, sc)));
        // Thin boxes get a smaller margin: a smallest half extent of 0.004 gives 0.001 instead of
        // 0.002, so the core inside the margin keeps some thickness.
        s.shape->setMargin(std::min<btScalar>(kMargin, 0.25f * std::min({d.halfExtents.x * sc.x, d.halfExtents.y * sc.y,
                                                                          d.halfExtents.z * sc.z})));
        break;
      case ShapeType::Capsule: {
        float r = d.radius * std::max(sc.x, sc.z);
        // Bullet wants the distance between the cap centres, not the full height: height 2 with
        // radius 0.5 gives 1. A height below two radii gives 0, which leaves a sphere.
        s.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, d.height * sc.y - 2 * r));
        break;
      }
      case ShapeType::ConvexMesh: {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : d.mesh->vertices) hull->addPoint(ToBt(Vec3::Scale(v, d.scale)), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(kMargin);
        s.shape = std::move(hull);
        break;
      }
      case ShapeType::TriangleMesh: {
        for (const Vec3& v : d.mesh->vertices) {
          Vec3 p = Vec3::Scale(v, d.scale);
          s.vertices.insert(s.vertices.end(), {p.x, p.y, p.z});
        }
        for (uint32_t i : d.mesh->indices) s.indices.push_back(int(i));
        // The array refers to the vectors' memory instead of copying it, so both must be filled
        // before this and left alone while the shape lives.
        s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            int(s.indices.size() / 3), s.indices.data(), 3 * int(sizeof(int)), int(s.vertices.size() / 3),
            s.vertices.data(), 3 * int(sizeof(btScalar)));
        s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
        break;
      }
    }
    uint32_t body = Collider(index).body;
    bodies_[body].parts.push_back(index);
    Rebuild(body);
  }

  void EngineRemoveCollider(uint32_t index) override {
    uint32_t body = Collider(index).body;
    std::erase(bodies_[body].parts, index);
    Rebuild(body);
    // Cleared last, as the body points to this shape until Rebuild has installed another. A reused
    // slot also needs the empty record, since mesh vertices are appended.
    shapes_[index] = BulletShape{};
  }

  void EngineUpdateMass(uint32_t index) override {
    const BodyRecord& r = Body(index);
    if (r.def.type != BodyType::Dynamic) return;
    btRigidBody* rb = bodies_[index].rb.get();
    btVector3 inertia(0, 0, 0);
    // Inertia comes from the shape Rebuild set, so this has to follow a collider change. The empty
    // shape cannot compute one; the zero inertia then keeps the body from turning under torque.
    if (!bodies_[index].parts.empty()) rb->getCollisionShape()->calculateLocalInertia(r.def.mass, inertia);
    rb->setMassProps(r.def.mass, inertia);
    rb->updateInertiaTensor();
  }

  void EngineUpdateMaterial(uint32_t) override {}  // read at every new contact

  void EngineUpdateContinuous(uint32_t index) override {
    const BodyRecord& r = Body(index);
    btRigidBody* rb = bodies_[index].rb.get();
    bool on = r.def.continuous && r.minRadius > 0 && r.def.type == BodyType::Dynamic;
    // A threshold of 0 turns the sweep off. With minRadius 0.02, sweeping starts beyond 0.01 of
    // travel in one step and uses a sphere of radius 0.018.
    rb->setCcdMotionThreshold(on ? 0.5f * r.minRadius : 0);
    rb->setCcdSweptSphereRadius(on ? 0.9f * r.minRadius : 0);
  }

  Pose EngineGetPose(uint32_t index) const override { return FromBt(bodies_[index].rb->getWorldTransform()); }

  void EngineSetPose(uint32_t index, const Pose& pose) override {
    btRigidBody* rb = bodies_[index].rb.get();
    rb->setWorldTransform(ToBt(pose));
    // Both transforms move together so that the jump is not taken for motion.
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    if (Body(index).def.type == BodyType::Dynamic) rb->activate(true);
    world_.updateSingleAabb(rb);
  }

  Vec3 EngineGetVelocity(uint32_t index, bool angular) const override {
    const btRigidBody* rb = bodies_[index].rb.get();
    return FromBt(angular ? rb->getAngularVelocity() : rb->getLinearVelocity());
  }

  void EngineSetVelocity(uint32_t index, Vec3 v, bool angular) override {
    btRigidBody* rb = bodies_[index].rb.get();
    if (angular)
      rb->setAngularVelocity(ToBt(v));
    else
      rb->setLinearVelocity(ToBt(v));
    rb->activate(true);
  }

  void EngineDriveKinematic(uint32_t index, const Pose& from, const Pose& to, float) override {
    btRigidBody* rb = bodies_[index].rb.get();
    // Bullet takes the velocity from the last pose to this one; contacts are found at `to`.
    rb->setInterpolationWorldTransform(ToBt(from));
    rb->setWorldTransform(ToBt(to));
    bool moving = Distance(from.position, to.position) > 0 || AngleBetween(from.rotation, to.rotation) > 0;
    // A still kinematic body must not keep the bodies on it awake.
    rb->forceActivationState(moving ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (moving) rb->setDeactivationTime(0);
  }

  void EngineApplyForce(uint32_t index, Vec3 f) override {
    btRigidBody* rb = bodies_[index].rb.get();
    // applyCentralForce does not wake a sleeper by itself. Bullet drops the force after the step,
    // so a lasting push must be applied again for each one.
    rb->activate(true);
    rb->applyCentralForce(ToBt(f));
  }

  void EngineStep(float h) override {
    // Velocities before the step give the approach speed of contacts that begin in it.
    for (BulletBody& b : bodies_)
      if (b.rb && b.clicks) b.before = FromBt(b.rb->getLinearVelocity());
    // With zero sub-steps allowed, Bullet advances once by exactly h, carrying no time over and
    // interpolating nothing.
    world_.stepSimulation(h, 0, h);
    ReportContacts();
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m)
      CurrentStats().contacts += dispatcher_.getManifoldByIndexInternal(m)->getNumContacts();
  }

  bool EngineIsAwake(uint32_t index) const override { return bodies_[index].rb->isActive(); }

  void EngineWake(uint32_t index) override { bodies_[index].rb->activate(true); }

  void EngineSetGravity(Vec3 g) override {
    // Bullet passes new gravity on only to bodies that are awake, so the loop covers the sleepers
    // too; it does not wake them.
    world_.setGravity(ToBt(g));
    for (BulletBody& b : bodies_)
      if (b.rb && !b.rb->isStaticOrKinematicObject()) b.rb->setGravity(ToBt(g));
  }

 private:
  void AddToWorld(uint32_t index) {
    const BodyRecord& r = Body(index);
    bool dynamic = r.def.type == BodyType::Dynamic;
    int group = dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    // Keeps immovable bodies from pairing with each other: group StaticFilter (2) against mask
    // DefaultFilter (1) gives 0. A dynamic body accepts everything, but both sides must agree.
    int mask = dynamic ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::DefaultFilter;
    world_.addRigidBody(bodies_[index].rb.get(), group, mask);
  }

  // Gives the body a shape made of its colliders: the collider's own shape when it is alone
  // and centred, else a compound.
  void Rebuild(uint32_t index) {
    BulletBody& b = bodies_[index];
    btRigidBody* rb = b.rb.get();
    // Removal also drops the cached contacts, whose child indices belong to the old shape. Only
    // then can the compound be freed and replaced.
    world_.removeRigidBody(rb);
    b.compound.reset();
    if (b.parts.empty()) {
      rb->setCollisionShape(&empty_);
    } else if (b.parts.size() == 1 && Collider(b.parts[0]).def.localPose.position == Vec3{} &&
               AngleBetween(Collider(b.parts[0]).def.localPose.rotation, Quat{}) < 1e-4f) {
      rb->setCollisionShape(shapes_[b.parts[0]].shape.get());
    } else {
      b.compound = std::make_unique<btCompoundShape>(true, int(b.parts.size()));
      // Children go in following the order of parts, so a child index from Bullet is also an index
      // into parts.
      for (uint32_t c : b.parts) b.compound->addChildShape(ToBt(Collider(c).def.localPose), shapes_[c].shape.get());
      rb->setCollisionShape(b.compound.get());
    }
    AddToWorld(index);
    EngineUpdateContinuous(index);
    b.clicks = std::any_of(b.parts.begin(), b.parts.end(), [this](uint32_t c) { return Collider(c).def.contactEvents; });
    b.before = {};
  }

  void ReportContacts() {
    int count = dispatcher_.getNumManifolds();
    for (int m = 0; m < count; ++m) {
      btPersistentManifold* pm = dispatcher_.getManifoldByIndexInternal(m);
      if (pm->getNumContacts() == 0) continue;
      const btCollisionObject* a = pm->getBody0();
      const btCollisionObject* b = pm->getBody1();
      // The first point stands for the whole manifold, so each manifold yields at most one report
      // per step.
      const btManifoldPoint& p = pm->getContactPoint(0);
      uint32_t ca = PartAt(a, p.m_index0), cb = PartAt(b, p.m_index1);
      if (!Collider(ca).def.contactEvents && !Collider(cb).def.contactEvents) continue;
      Vec3 va = bodies_[uint32_t(a->getUserIndex())].before, vb = bodies_[uint32_t(b->getUserIndex())].before;
      // Only speed along the normal counts: before values of (4, -3, 0) and zero with normal (0,
      // 1, 0) give 3, and the sliding part adds nothing.
      float approach = std::abs(Dot(va - vb, FromBt(p.m_normalWorldOnB)));
      ReportTouch(ca, cb, FromBt(p.getPositionWorldOnB()), approach);
    }
  }

  uint32_t PartAt(const btCollisionObject* object, int childIndex) const {
    const BulletBody& b = bodies_[uint32_t(object->getUserIndex())];
    return b.compound && childIndex >= 0 && size_t(childIndex) < b.parts.size() ? b.parts[childIndex] : b.parts.front();
  }

  // The order matters: world_ keeps pointers to the configuration, dispatcher, broadphase and
  // solver, so they are declared ahead of it and outlive it.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  // Sweep and prune over the play volume: half the cost of the default tree with thousands
  // of balls moving every step. Outside the bounds bodies still collide, more slowly.
  btAxisSweep3 broadphase_{btVector3(-64, -64, -64), btVector3(64, 64, 64), 16384};
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btEmptyShape empty_;
  std::vector<BulletBody> bodies_;  // by body slot
  std::vector<BulletShape> shapes_;  // by collider slot
};

bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  // Both objects belong to the same world; it hangs off every body.
  auto* world = static_cast<const BulletWorld*>(w0->getCollisionObject()->getUserPointer());
  if (!world) return false;
  const PhysicsMaterial& a = world->MaterialAt(w0->getCollisionObject(), index0);
  const PhysicsMaterial& b = world->MaterialAt(w1->getCollisionObject(), index1);
  // The mean replaces Bullet's own product: frictions of 0.2 and 0.6 give 0.4, not 0.12.
  cp.m_combinedFriction = 0.5f * (a.friction + b.friction);
  cp.m_combinedRestitution = 0.5f * (a.bounciness + b.bounciness);
  return true;
}

}  // namespace

std::unique_ptr<PhysicsWorld> CreateBulletWorld(const WorldDef& def) { return std::make_unique<BulletWorld>(def); }

}  // namespace plk
