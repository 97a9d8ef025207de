#include <ode/ode.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>
#include <cmath>
#include <mutex>

#include "platform/physics/BallSolver.h"
#include "platform/physics/ConvexHull.h"
#include "platform/Jobs.h"
#include "platform/physics/PhysicsBackends.h"
#include "platform/physics/SphereGrid.h"
#include "platform/physics/WorldBase.h"

namespace plk {
namespace {

constexpr int kMaxContacts = 4;           // per colliding pair
constexpr unsigned kStillBits = 1;        // static and kinematic geoms
constexpr unsigned kMovingBits = 2;       // dynamic geoms
constexpr dReal kSurfaceLayer = 0.001;   // m of allowed overlap: keeps resting contact quiet
constexpr dReal kMaxCorrectingVel = 0.5;  // m/s at most when pushing overlaps apart
constexpr dReal kBounceThreshold = 0.2;   // m/s: slower impacts do not bounce
constexpr float kSweepStopAt = 0.9f;      // of the radius from a surface a swept body is stopped at
// m/s: an awake body slower than this leans on a sleeping one as on ground instead of waking
// it, so that the jitter at the top of a heap does not keep the whole heap awake.
constexpr dReal kWakeSpeed = 0.3;  // above one frame of free fall, 0.16 m/s
// A body sleeps once its mean speed over kSleepSamples steps, and that of its surface turning,
// stays under this, m/s, for 20 more: a still heap of 2,000 balls keeps a residual jitter of 1-5
// cm/s that the solver never takes out, and a heap's island sleeps only all at once.
constexpr dReal kSleepSpeed = 0.03;
constexpr int kSleepSamples = 10;
// A body touching another dynamic body that stays slower than kSleepSpeed (its surface turning
// too) for this many sub-steps sleeps on its own, without waiting for the rest of its island: the
// settled bulk of a heap that is still being poured into stops being solved. Its neighbours then
// lean on it as on ground, which takes their jitter out, so they follow.
constexpr int kQuietSteps = 40;
constexpr int kWokenQuietSteps = 60;
// m/s: an awake body under a sleeper that moves faster than this wakes it (its support is going).
constexpr dReal kSupportMoving = 0.05;

void InitOdeOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    dInitODE2(0);
    dAllocateODEDataForThread(dAllocateMaskAll);
  });
}

Quat FromOde(const dReal* q) { return {float(q[1]), float(q[2]), float(q[3]), float(q[0])}; }
void ToOde(const Quat& q, dQuaternion out) {
  out[0] = q.w;
  out[1] = q.x;
  out[2] = q.y;
  out[3] = q.z;
}
Vec3 FromOdeVec(const dReal* v) { return {float(v[0]), float(v[1]), float(v[2])}; }
uint32_t ColliderOf(dGeomID g) { return uint32_t(reinterpret_cast<uintptr_t>(dGeomGetData(g))); }
uint32_t BodySlot(dBodyID b) { return uint32_t(reinterpret_cast<uintptr_t>(dBodyGetData(b))); }

struct OdeGeom {
  dGeomID geom = nullptr;
  int32_t gridSlot = -1;  // a dynamic sphere's place in the grid's list; -1: in the space
  dTriMeshDataID meshData = nullptr;
  std::vector<float> vertices;  // kept alive for the mesh data and the convex geom
  std::vector<dTriIndex> indices;
  std::vector<dReal> planes, points;
  std::vector<unsigned> polygons;
};

class OdeWorld final : public WorldBase {
 public:
  explicit OdeWorld(const WorldDef& def) : WorldBase(def) {
    InitOdeOnce();
    world_ = dWorldCreate();
    space_ = dSweepAndPruneSpaceCreate(nullptr, dSAP_AXES_XZY);
    contacts_ = dJointGroupCreate(0);
    EngineSetGravity(def.gravity);
    dWorldSetQuickStepNumIterations(world_, def.solverIterations);
    dWorldSetContactSurfaceLayer(world_, kSurfaceLayer);
    dWorldSetContactMaxCorrectingVel(world_, kMaxCorrectingVel);
    dWorldSetERP(world_, 0.2);
    dWorldSetCFM(world_, 1e-5);
    dWorldSetAutoDisableFlag(world_, def.allowSleep ? 1 : 0);
    dWorldSetAutoDisableLinearThreshold(world_, kSleepSpeed);
    dWorldSetAutoDisableAngularThreshold(world_, kSleepSpeed / 0.05);
    dWorldSetAutoDisableAverageSamplesCount(world_, kSleepSamples);
    dWorldSetAutoDisableSteps(world_, 20);
    dWorldSetAutoDisableTime(world_, 0);
  }

  ~OdeWorld() override {
    DestroyAll();
    for (dGeomID ray : rays_) dGeomDestroy(ray);
    dJointGroupDestroy(contacts_);
    dSpaceDestroy(space_);
    dWorldDestroy(world_);
  }

  PhysicsBackend Backend() const override { return PhysicsBackend::Ode; }

 protected:
  void EngineCreateBody(uint32_t index, Vec3 lin, Vec3 ang) override {
    if (bodies_.size() <= index) bodies_.resize(index + 1, nullptr);
    const BodyRecord& r = Body(index);
    if (r.def.type == BodyType::Static) {
      bodies_[index] = nullptr;
      return;
    }
    dBodyID b = dBodyCreate(world_);
    bodies_[index] = b;
    if (quiet_.size() <= index) {
      quiet_.resize(index + 1, 0);
      slept_.resize(index + 1, 0);
    }
    quiet_[index] = 0;
    slept_[index] = 0;
    dBodySetData(b, reinterpret_cast<void*>(uintptr_t(index)));
    SetBodyPose(b, r.pose);
    if (r.def.type == BodyType::Kinematic) {
      dBodySetKinematic(b);
    } else {
      dBodySetLinearVel(b, lin.x, lin.y, lin.z);
      dBodySetAngularVel(b, ang.x, ang.y, ang.z);
      dBodySetLinearDamping(b, r.def.linearDamping * Def().maxSubstep);
      dBodySetAngularDamping(b, r.def.angularDamping * Def().maxSubstep);
      dBodySetAutoDisableFlag(b, Def().allowSleep && r.def.allowSleep ? 1 : 0);
    }
  }

  void EngineDestroyBody(uint32_t index) override {
    if (bodies_[index]) dBodyDestroy(bodies_[index]);
    bodies_[index] = nullptr;
  }

  void EngineAddCollider(uint32_t index) override {
    if (geoms_.size() <= index) geoms_.resize(index + 1);
    const ColliderRecord& c = Collider(index);
    const ColliderDef& d = c.def;
    OdeGeom& g = geoms_[index];
    Vec3 s{std::abs(d.scale.x), std::abs(d.scale.y), std::abs(d.scale.z)};
    Quat shapeTurn;  // ODE capsules lie along z; ours along y
    const bool moving = Body(c.body).def.type == BodyType::Dynamic;
    // Dynamic spheres (the balls) meet each other in our grid; everything else in ODE's space.
    const bool gridded = moving && d.shape == ShapeType::Sphere;
    switch (d.shape) {
      case ShapeType::Sphere:
        g.geom = dCreateSphere(gridded && !ballsInSpace_ ? nullptr : space_, d.radius * std::max({s.x, s.y, s.z}));
        break;
      case ShapeType::Box: {
        Vec3 h = Vec3::Scale(d.halfExtents, s);
        g.geom = dCreateBox(space_, 2 * h.x, 2 * h.y, 2 * h.z);
        break;
      }
      case ShapeType::Capsule: {
        float r = d.radius * std::max(s.x, s.z);
        g.geom = dCreateCapsule(space_, r, std::max(0.0f, d.height * s.y - 2 * r));
        shapeTurn = Quat::AxisAngle({1, 0, 0}, 90);
        break;
      }
      case ShapeType::ConvexMesh: {
        std::vector<Vec3> scaled;
        for (const Vec3& v : d.mesh->vertices) scaled.push_back(Vec3::Scale(v, d.scale));
        ConvexHull hull = ComputeConvexHull(scaled);
        assert(!hull.faces.empty() && "a convex mesh needs at least four points that span a volume");
        for (const Vec3& p : hull.corners) g.points.insert(g.points.end(), {p.x, p.y, p.z});
        for (const ConvexHull::Face& f : hull.faces) {
          g.planes.insert(g.planes.end(), {f.normal.x, f.normal.y, f.normal.z, f.distance});
          g.polygons.push_back(unsigned(f.corners.size()));
          g.polygons.insert(g.polygons.end(), f.corners.begin(), f.corners.end());
        }
        g.geom = dCreateConvex(space_, g.planes.data(), unsigned(hull.faces.size()), g.points.data(),
                               unsigned(hull.corners.size()), g.polygons.data());
        break;
      }
      case ShapeType::TriangleMesh: {
        bool mirrored = d.scale.x * d.scale.y * d.scale.z < 0;
        for (const Vec3& v : d.mesh->vertices) {
          Vec3 p = Vec3::Scale(v, d.scale);
          g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
        }
        for (size_t i = 0; i + 2 < d.mesh->indices.size(); i += 3) {
          // A mirrored mesh keeps its faces pointing outwards.
          g.indices.push_back(d.mesh->indices[i]);
          g.indices.push_back(d.mesh->indices[mirrored ? i + 2 : i + 1]);
          g.indices.push_back(d.mesh->indices[mirrored ? i + 1 : i + 2]);
        }
        // ODE's triangles touch only what is in front of them; an open mesh collides from both
        // sides, so that a surface (a dish) holds what lies on its back too. A solid's surface
        // (a funnel's wall with its thickness) faces out everywhere already.
        for (size_t i = 0, n = d.mesh->closed ? 0 : g.indices.size(); i < n; i += 3)
          g.indices.insert(g.indices.end(), {g.indices[i], g.indices[i + 2], g.indices[i + 1]});
        g.meshData = dGeomTriMeshDataCreate();
        dGeomTriMeshDataBuildSingle(g.meshData, g.vertices.data(), 3 * sizeof(float), int(g.vertices.size() / 3),
                                    g.indices.data(), int(g.indices.size()), 3 * sizeof(dTriIndex));
        g.geom = dCreateTriMesh(space_, g.meshData, nullptr, nullptr, nullptr);
        break;
      }
    }
    dGeomSetData(g.geom, reinterpret_cast<void*>(uintptr_t(index)));
    const BodyRecord& b = Body(c.body);
    if (gridded) {
      g.gridSlot = int32_t(gridGeoms_.size());
      gridGeoms_.push_back(index);
    } else {
      spaceGeoms_.push_back(g.geom);
    }
    dGeomSetCategoryBits(g.geom, moving ? kMovingBits : kStillBits);
    dGeomSetCollideBits(g.geom, moving ? (kMovingBits | kStillBits) : kMovingBits);
    if (!moving) stillGeoms_.push_back(g.geom);
    Quat local = (d.localPose.rotation * shapeTurn).Normalized();
    dQuaternion q;
    ToOde(local, q);
    if (dBodyID body = bodies_[c.body]) {
      dGeomSetBody(g.geom, body);
      dGeomSetOffsetPosition(g.geom, d.localPose.position.x, d.localPose.position.y, d.localPose.position.z);
      dGeomSetOffsetQuaternion(g.geom, q);
    } else {
      PlaceStaticGeom(index, b.pose);
    }
  }

  void EngineRemoveCollider(uint32_t index) override {
    OdeGeom& g = geoms_[index];
    std::erase(stillGeoms_, g.geom);
    if (g.gridSlot >= 0) {
      // Swap-remove: a whole stage of balls goes at once.
      const uint32_t last = gridGeoms_.back();
      gridGeoms_[size_t(g.gridSlot)] = last;
      geoms_[last].gridSlot = g.gridSlot;
      gridGeoms_.pop_back();
    } else {
      std::erase(spaceGeoms_, g.geom);
    }
    dGeomDestroy(g.geom);
    if (g.meshData) dGeomTriMeshDataDestroy(g.meshData);
    g = OdeGeom{};
  }

  void EngineUpdateMass(uint32_t index) override {
    dBodyID b = bodies_[index];
    const BodyRecord& r = Body(index);
    if (!b || r.def.type != BodyType::Dynamic) return;
    dMass total;
    dMassSetZero(&total);
    for (uint32_t ci : r.colliders) {
      const ColliderRecord& c = Collider(ci);
      if (c.def.isTrigger) continue;
      dMass m;
      Vec3 s{std::abs(c.def.scale.x), std::abs(c.def.scale.y), std::abs(c.def.scale.z)};
      switch (c.def.shape) {
        case ShapeType::Sphere: dMassSetSphere(&m, 1, c.boundRadius); break;
        case ShapeType::Capsule:
          dMassSetCapsule(&m, 1, 2, c.innerRadius, std::max(0.01f, c.def.height * s.y - 2 * c.innerRadius));
          break;
        case ShapeType::Box: {
          Vec3 h = Vec3::Scale(c.def.halfExtents, s);
          dMassSetBox(&m, 1, 2 * h.x, 2 * h.y, 2 * h.z);
          break;
        }
        default: {
          float e = std::max(0.01f, c.boundRadius);  // meshes weigh as the cube around them
          dMassSetBox(&m, 1, e, e, e);
          break;
        }
      }
      dMatrix3 rot;
      dQuaternion q;
      ToOde(c.def.localPose.rotation, q);
      dQtoR(q, rot);
      dMassRotate(&m, rot);
      dMassTranslate(&m, c.def.localPose.position.x, c.def.localPose.position.y, c.def.localPose.position.z);
      dMassAdd(&total, &m);
    }
    if (total.mass <= 0) dMassSetSphere(&total, 1, 0.05);
    dMassAdjust(&total, r.def.mass);
    // The body's origin is its centre of mass; the inertia stays taken about the origin.
    total.c[0] = total.c[1] = total.c[2] = 0;
    dBodySetMass(b, &total);
    // Turning counts as still while its farthest point moves slower than a still body may.
    if (r.reach > 0) dBodySetAutoDisableAngularThreshold(b, kSleepSpeed / r.reach);
  }

  void EngineUpdateMaterial(uint32_t) override {}  // read at every contact

  void EngineUpdateContinuous(uint32_t) override {}  // read at every sub-step

  Pose EngineGetPose(uint32_t index) const override {
    if (dBodyID b = bodies_[index]) return {FromOdeVec(dBodyGetPosition(b)), FromOde(dBodyGetQuaternion(b))};
    return Body(index).pose;
  }

  void EngineSetPose(uint32_t index, const Pose& pose) override {
    if (dBodyID b = bodies_[index]) {
      SetBodyPose(b, pose);
      dBodyEnable(b);
      return;
    }
    for (uint32_t c : Body(index).colliders)
      if (Collider(c).inEngine) PlaceStaticGeom(c, pose);
  }

  Vec3 EngineGetVelocity(uint32_t index, bool angular) const override {
    dBodyID b = bodies_[index];
    if (!b) return {};
    return FromOdeVec(angular ? dBodyGetAngularVel(b) : dBodyGetLinearVel(b));
  }

  void EngineSetVelocity(uint32_t index, Vec3 v, bool angular) override {
    dBodyID b = bodies_[index];
    if (!b) return;
    if (angular)
      dBodySetAngularVel(b, v.x, v.y, v.z);
    else
      dBodySetLinearVel(b, v.x, v.y, v.z);
    dBodyEnable(b);
  }

  void EngineDriveKinematic(uint32_t index, const Pose& from, const Pose& to, float h) override {
    dBodyID b = bodies_[index];
    Vec3 lin = (to.position - from.position) / h;
    Quat turn = (to.rotation * from.rotation.Conjugate()).Normalized();
    if (turn.w < 0) turn = {-turn.x, -turn.y, -turn.z, -turn.w};
    float sinHalf = std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z);
    Vec3 ang;
    if (sinHalf > 1e-7f) ang = Vec3{turn.x, turn.y, turn.z} * (2.0f * std::atan2(sinHalf, turn.w) / (sinHalf * h));
    // Contacts are found where the body ends the sub-step; the velocity makes them push.
    SetBodyPose(b, to);
    dBodySetLinearVel(b, lin.x, lin.y, lin.z);
    dBodySetAngularVel(b, ang.x, ang.y, ang.z);
    // A still kinematic body may sleep, so that the island of bodies resting on it can.
    if (lin != Vec3{} || ang != Vec3{}) dBodyEnable(b);
    kinematicEnds_.push_back({b, to});
  }

  void EngineApplyForce(uint32_t index, Vec3 f) override {
    if (dBodyID b = bodies_[index]) {
      dBodyEnable(b);
      dBodyAddForce(b, f.x, f.y, f.z);
    }
  }

  void EngineStep(float h) override {
    stepLength_ = h;
    ++substep_;
    stepContacts_ = 0;
    RecordStarts();
    auto t0 = std::chrono::steady_clock::now();
    PlaceBalls();
    PrepareSpheres();
    // With the balls in the grid their contacts are solved by our own solver; the rest by ODE's.
    ownSolver_ = !ballsInSpace_;
    pending_.clear();
    solvedBodies_.clear();
    dSpaceCollide(space_, this, &OdeWorld::NearCallback);
    if (!ballsInSpace_) CollideSpheres();
    WakeAroundHits();
    CurrentStats().collideSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (ownSolver_) SolveBalls(h);
    // The solver shuffles its rows with ODE's one process-wide generator: each world keeps its
    // own sequence from 0, so that a stage plays the same whatever was simulated before or beside it.
    dRandSetSeed(randomSeed_);
    dWorldQuickStep(world_, h);
    randomSeed_ = dRandGetSeed();
    for (dBodyID b : solvedBodies_) dBodyEnable(b);
    SleepQuietBodies();
    dJointGroupEmpty(contacts_);
    ReleaseWorkingMemoryAfterPeak();
    for (auto& [b, pose] : kinematicEnds_) SetBodyPose(b, pose);
    kinematicEnds_.clear();
    SweepFastBodies();
  }

  bool EngineIsAwake(uint32_t index) const override {
    dBodyID b = bodies_[index];
    return b && dBodyIsEnabled(b);
  }

  void EngineWake(uint32_t index) override { dBodyEnable(bodies_[index]); }

  void EngineSetGravity(Vec3 g) override {
    dWorldSetGravity(world_, g.x, g.y, g.z);
    gravityDir_ = g.LengthSq() > 0 ? g.Normalized() : Vec3{0, -1, 0};
  }

 private:
  static void SetBodyPose(dBodyID b, const Pose& pose) {
    dBodySetPosition(b, pose.position.x, pose.position.y, pose.position.z);
    dQuaternion q;
    ToOde(pose.rotation, q);
    dBodySetQuaternion(b, q);
  }

  void PlaceStaticGeom(uint32_t collider, const Pose& bodyPose) {
    const ColliderDef& d = Collider(collider).def;
    dGeomID g = geoms_[collider].geom;
    Vec3 p = bodyPose.position + bodyPose.rotation * d.localPose.position;
    Quat q = bodyPose.rotation * d.localPose.rotation;
    if (d.shape == ShapeType::Capsule) q = q * Quat::AxisAngle({1, 0, 0}, 90);
    dQuaternion oq;
    ToOde(q.Normalized(), oq);
    dGeomSetPosition(g, p.x, p.y, p.z);
    dGeomSetQuaternion(g, oq);
  }

  static void NearCallback(void* data, dGeomID ga, dGeomID gb) {
    static_cast<OdeWorld*>(data)->Collide(ga, gb);
  }

  // Whether two geoms can need contacts: not both still, not on one body, not a sleeper against
  // a sleeper or against geometry that is not moving. Reads only, so tasks may ask at once.
  static bool Pairable(dGeomID ga, dGeomID gb) {
    dBodyID ba = dGeomGetBody(ga), bb = dGeomGetBody(gb);
    bool dynA = ba && !dBodyIsKinematic(ba), dynB = bb && !dBodyIsKinematic(bb);
    if (!dynA && !dynB) return false;
    if (ba == bb) return false;
    bool awakeA = dynA && dBodyIsEnabled(ba), awakeB = dynB && dBodyIsEnabled(bb);
    if (!awakeA && !awakeB) {
      dBodyID still = dynA ? bb : ba;
      if (!still || !IsMovingKinematic(still)) return false;
    }
    return true;
  }

  // A sleeper woken by a contact; a hard hit by a dynamic body also wakes the sleepers around it
  // after this sub-step's contacts, so that the heap gives under the blow as an awake one does.
  void Hit(dBodyID sleeper, dBodyID by) {
    dBodyEnable(sleeper);
    if (by && !dBodyIsKinematic(by) && !IsSlow(by))
      splashes_.push_back(BodySlot(sleeper));
  }

  // Wakes the sleeping balls within kSplashRadii of its radius of each ball hit hard this
  // sub-step: without it a heap is as rigid as the stage under a falling ball, which bounces and
  // rolls over it and spills out of a full dish.
  static constexpr float kSplashRadii = 2.4f;
  void WakeAroundHits() {
    if (splashes_.empty() || spheres_.empty()) return;
    if (ballsInSpace_) grid_.Build(spheres_);
    for (uint32_t body : splashes_) {
      const Vec3 at = FromOdeVec(dBodyGetPosition(bodies_[body]));
      const float reach = kSplashRadii * Body(body).minRadius;
      const Vec3 r{reach, reach, reach};
      grid_.ForEachInBox(at - r, at + r, [&](uint32_t j) {
        if ((spheres_[j].centre - at).LengthSq() > reach * reach) return;
        dBodyID b = sphereBodies_[j];
        if (b && !dBodyIsEnabled(b)) dBodyEnable(b);
      });
    }
    splashes_.clear();
  }

  void Collide(dGeomID ga, dGeomID gb) {
    if (!Pairable(ga, gb)) return;
    dContactGeom found[kMaxContacts];
    int n = dCollide(ga, gb, kMaxContacts, found, sizeof(dContactGeom));
    if (n > 0) Apply(ga, gb, found, n);
  }

  // Wakes or leaves asleep what the contacts touch, makes their joints and notes them.
  void Apply(dGeomID ga, dGeomID gb, const dContactGeom* found, int n) {
    dBodyID ba = dGeomGetBody(ga), bb = dGeomGetBody(gb);
    bool dynA = ba && !dBodyIsKinematic(ba), dynB = bb && !dBodyIsKinematic(bb);
    bool awakeA = dynA && dBodyIsEnabled(ba), awakeB = dynB && dBodyIsEnabled(bb);
    // A sleeper touched by a slow awake body stays asleep and takes part as fixed ground, unless
    // that body holds it up and is moving away.
    const dReal* normal = found[0].normal;  // from b towards a
    bool groundA = dynA && !awakeA && awakeB && IsSlow(bb) && !SupportMoves(bb, normal, 1);
    bool groundB = dynB && !awakeB && awakeA && IsSlow(ba) && !SupportMoves(ba, normal, -1);
    if (dynA && !awakeA && !groundA) Hit(ba, bb);
    if (dynB && !awakeB && !groundB) Hit(bb, ba);
    uint32_t ca = ColliderOf(ga), cb = ColliderOf(gb);
    const PhysicsMaterial& ma = MaterialOf(ca);
    const PhysicsMaterial& mb = MaterialOf(cb);
    dReal mu = 0.5 * (ma.friction + mb.friction);
    dReal bounce = 0.5 * (ma.bounciness + mb.bounciness);
    // A still kinematic body takes part as fixed ground: its contacts stay out of the island,
    // so that what rests on it settles and sleeps as on static geometry.
    dBodyID attachA = ba && !groundA && (dynA || IsMovingKinematic(ba)) ? ba : nullptr;
    dBodyID attachB = bb && !groundB && (dynB || IsMovingKinematic(bb)) ? bb : nullptr;
    for (int i = 0; i < n; ++i) {
      dContact contact{};
      contact.geom = found[i];
      dSurfaceParameters& s = contact.surface;
      s.mode = dContactApprox1;
      s.mu = mu;
      if (bounce > 0) {
        s.mode |= dContactBounce;
        s.bounce = bounce;
        s.bounce_vel = kBounceThreshold;
      }
      if (ownSolver_) {
        pending_.push_back({contact, attachA, attachB, uint32_t(i)});
        continue;
      }
      dJointID j = dJointCreateContact(world_, contacts_, &contact);
      dJointAttach(j, attachA, attachB);
    }
    CurrentStats().contacts += n;
    if (dynA && dynB) {
      NoteHeapTouch(ba);
      NoteHeapTouch(bb);
    }
    if (dynA && !dynB) NoteStillTouch(ba, gb);
    if (dynB && !dynA) NoteStillTouch(bb, ga);
    stepContacts_ += n;
    if (Collider(ca).def.contactEvents || Collider(cb).def.contactEvents) {
      const dContactGeom& g = found[0];
      Vec3 va = ba ? FromOdeVec(dBodyGetLinearVel(ba)) : Vec3{};
      Vec3 vb = bb ? FromOdeVec(dBodyGetLinearVel(bb)) : Vec3{};
      float approach = std::abs(Dot(va - vb, FromOdeVec(g.normal)));
      ReportTouch(ca, cb, FromOdeVec(g.pos), approach);
    }
  }

  // A share of the balls' narrow phase: the pairs found from a range of spheres, or one geom of
  // the space against the spheres in its box. Contacts are applied in task order afterwards, so
  // the result does not depend on how many threads ran the tasks.
  struct Task {
    bool pairs = false;
    bool around = false;  // pairs of the few awake spheres, found around each of them
    bool serial = false;  // a triangle mesh: ODE's mesh collider is not safe to share
    bool walk = false;    // a small box: through the grid's cells, not every sphere of the range
    bool moves = false;   // the geom moves, so sleepers meet it too
    dGeomID other = nullptr;
    Vec3 lo, hi;
    uint32_t begin = 0, end = 0;  // spheres
    struct Found {
      dGeomID a, b;
      uint32_t first;
      int count;
    };
    std::vector<Found> found;
    std::vector<dContactGeom> contacts;
  };
  static constexpr uint32_t kPairChunk = 512;    // spheres per pairs task
  static constexpr size_t kFewAwake = 16;        // under 1 in this many awake: pairs found around them
  static constexpr uint32_t kBoxChunk = 2048;    // spheres per task of a large box
  static constexpr size_t kParallelFrom = 1024;  // fewer spheres are not worth waking the workers

  // A sleeper held up by a ball that has started to move away may no longer touch it at the
  // next look, so no contact would wake it: every sleeper just above a sphere moving faster
  // than kSupportMoving wakes now.
  void WakeWhatRestsOnMovers() {
    const size_t n = spheres_.size();
    constexpr float kGap = 0.003f;  // m between surfaces that still counts as resting on it
    for (uint32_t i = 0; i < n; ++i) {
      if (!awake_[i]) continue;
      dBodyID mover = dGeomGetBody(geoms_[gridGeoms_[i]].geom);
      const dReal* v = dBodyGetLinearVel(mover);
      if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] <= kSupportMoving * kSupportMoving) continue;
      const SphereGrid::Sphere& m = spheres_[i];
      const float reach = m.radius + kGap;
      grid_.ForEachInBox(m.centre - Vec3{reach, reach, reach}, m.centre + Vec3{reach, reach, reach}, [&](uint32_t j) {
        if (awake_[j]) return;
        const Vec3 apart = spheres_[j].centre - m.centre;
        const float touch = m.radius + spheres_[j].radius + kGap;
        if (apart.LengthSq() > touch * touch || Dot(apart, gravityDir_) > -0.3f * apart.Length()) return;
        dBodyEnable(dGeomGetBody(geoms_[gridGeoms_[j]].geom));
        awake_[j] = 1;
      });
    }
  }

  // Two dynamic spheres' contact, worked out here as ODE's sphere collider does it, without its
  // dispatch: the grid has found them touching and the pair needs no other test.
  void MeetSpheres(Task& t, uint32_t i, uint32_t j) {
    const dReal* p1 = exact_[i].data();
    const dReal* p2 = exact_[j].data();
    const dReal r1 = exact_[i][3], r2 = exact_[j][3];
    const dReal dx = p1[0] - p2[0], dy = p1[1] - p2[1], dz = p1[2] - p2[2];
    const dReal d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d > r1 + r2) return;
    dContactGeom c{};
    if (d <= 0) {
      for (int k = 0; k < 3; ++k) c.pos[k] = p1[k];
      c.normal[0] = 1;
      c.depth = r1 + r2;
    } else {
      const dReal inverse = 1 / d, k = dReal(0.5) * (r2 - r1 - d);
      c.normal[0] = dx * inverse;
      c.normal[1] = dy * inverse;
      c.normal[2] = dz * inverse;
      for (int m = 0; m < 3; ++m) c.pos[m] = p1[m] + c.normal[m] * k;
      c.depth = r1 + r2 - d;
    }
    c.g1 = geoms_[gridGeoms_[i]].geom;
    c.g2 = geoms_[gridGeoms_[j]].geom;
    c.side1 = c.side2 = -1;
    t.found.push_back({c.g1, c.g2, uint32_t(t.contacts.size()), 1});
    t.contacts.push_back(c);
  }

  void Narrow(Task& t, dGeomID a, dGeomID b) {
    if (!Pairable(a, b)) return;
    const size_t at = t.contacts.size();
    t.contacts.resize(at + kMaxContacts);
    const int n = dCollide(a, b, kMaxContacts, &t.contacts[at], sizeof(dContactGeom));
    t.contacts.resize(at + size_t(n));
    if (n > 0) t.found.push_back({a, b, uint32_t(at), n});
  }

  void RunTask(Task& t) {
    t.found.clear();
    t.contacts.clear();
    auto sphere = [this](uint32_t i) { return geoms_[gridGeoms_[i]].geom; };
    if (t.pairs) {
      grid_.ForEachPair(t.begin, t.end, [&](uint32_t i, uint32_t j) {
        if ((awake_[i] || awake_[j]) && sphereBodies_[i] != sphereBodies_[j]) MeetSpheres(t, i, j);
      });
      return;
    }
    if (t.around) {
      for (uint32_t i = 0; i < uint32_t(spheres_.size()); ++i) {
        if (!awake_[i]) continue;
        const Vec3 r{spheres_[i].radius, spheres_[i].radius, spheres_[i].radius};
        grid_.ForEachInBox(spheres_[i].centre - r, spheres_[i].centre + r, [&](uint32_t j) {
          // Two awake spheres meet once, from the first of them.
          if (j == i || (awake_[j] && j < i) || sphereBodies_[i] == sphereBodies_[j]) return;
          MeetSpheres(t, i, j);
        });
      }
      return;
    }
    auto meet = [&](uint32_t i) {
      if (awake_[i] || t.moves) Narrow(t, t.other, sphere(i));
    };
    if (t.walk) {
      grid_.ForEachInBox(t.lo, t.hi, meet);
      return;
    }
    for (uint32_t i = t.begin; i < t.end; ++i)
      if (grid_.Meets(i, t.lo, t.hi)) meet(i);
  }

  // The dynamic spheres against each other through the grid, then against every geom of the
  // space (whose bounds dSpaceCollide has just brought up to date), in tasks.
  // A few hundred balls cost less in ODE's sweep-and-prune space, sorted with the stage's
  // geometry, than in the grid with a box query per piece of the stage; thousands cost less in
  // the grid. The balls move over at kGridFrom and back below kSpaceBelow.
  static constexpr size_t kGridFrom = 1024, kSpaceBelow = 768;
  void PlaceBalls() {
    const size_t n = gridGeoms_.size();
    if (ballsInSpace_ == (n < (ballsInSpace_ ? kGridFrom : kSpaceBelow))) return;
    ballsInSpace_ = !ballsInSpace_;
    for (uint32_t c : gridGeoms_) {
      if (ballsInSpace_) dSpaceAdd(space_, geoms_[c].geom);
      else dSpaceRemove(space_, geoms_[c].geom);
    }
  }

  // The balls' places, radii, bodies and wakefulness at the start of the sub-step, in the grid;
  // then the sleepers resting on a ball that moves away are woken. With the balls in the space
  // the grid is built only when there are sleepers to wake.
  void PrepareSpheres() {
    const size_t n = gridGeoms_.size();
    spheres_.resize(n);
    exact_.resize(n);
    sphereBodies_.resize(n);
    awake_.resize(n);
    bool sleeper = false;
    for (size_t i = 0; i < n; ++i) {
      dGeomID g = geoms_[gridGeoms_[i]].geom;
      const dReal* p = dGeomGetPosition(g);  // also brings its place up to date for the tasks
      const dReal r = dGeomSphereGetRadius(g);
      exact_[i] = {p[0], p[1], p[2], r};
      spheres_[i] = {FromOdeVec(p), float(r)};
      dBodyID b = dGeomGetBody(g);
      sphereBodies_[i] = b;
      awake_[i] = b && dBodyIsEnabled(b);
      sleeper = sleeper || !awake_[i];
    }
    if (ballsInSpace_ && !sleeper) return;
    grid_.Build(spheres_);
    if (sleeper) WakeWhatRestsOnMovers();
  }

  void CollideSpheres() {
    const size_t n = gridGeoms_.size();
    if (n == 0) return;
    size_t count = 0;
    auto next = [&]() -> Task& {
      if (tasks_.size() <= count) tasks_.emplace_back();
      Task& t = tasks_[count++];
      std::vector<Task::Found> found = std::move(t.found);
      std::vector<dContactGeom> contacts = std::move(t.contacts);
      t = Task{};
      t.found = std::move(found);
      t.contacts = std::move(contacts);
      return t;
    };
    // A heap wholly asleep meets only what moves; one nearly asleep, only around what is awake.
    const size_t awake = size_t(std::count(awake_.begin(), awake_.begin() + n, 1));
    const bool anyAwake = awake > 0;
    if (anyAwake && awake * kFewAwake < n) next().around = true;
    for (uint32_t b = 0; anyAwake && awake * kFewAwake >= n && b < n; b += kPairChunk) {
      Task& t = next();
      t.pairs = true;
      t.begin = b;
      t.end = uint32_t(std::min<size_t>(n, b + kPairChunk));
    }
    for (dGeomID other : spaceGeoms_) {
      dBodyID body = dGeomGetBody(other);
      const bool moves = body && (!dBodyIsKinematic(body) || IsMovingKinematic(body));
      if (!anyAwake && !moves) continue;
      dReal box[6];
      dGeomGetAABB(other, box);
      const Vec3 lo{float(box[0]), float(box[2]), float(box[4])}, hi{float(box[1]), float(box[3]), float(box[5])};
      const bool walk = grid_.Sparse(lo, hi);
      for (uint32_t b = 0; b < n; b += kBoxChunk) {
        Task& t = next();
        t.serial = dGeomGetClass(other) == dTriMeshClass;
        t.walk = walk;
        t.moves = moves;
        t.other = other;
        t.lo = lo;
        t.hi = hi;
        t.begin = b;
        t.end = uint32_t(std::min<size_t>(n, b + kBoxChunk));
        if (walk) break;  // one walk meets every sphere
      }
    }
    auto run = [this](size_t i) {
      if (!tasks_[i].serial) RunTask(tasks_[i]);
    };
    if (n >= kParallelFrom) {
      Jobs::ParallelFor(count, run);
    } else {
      for (size_t i = 0; i < count; ++i) run(i);
    }
    for (size_t i = 0; i < count; ++i) {
      Task& t = tasks_[i];
      if (t.serial) RunTask(t);
      for (const Task::Found& f : t.found) Apply(f.a, f.b, &t.contacts[f.first], f.count);
    }
  }

  // Our solver's step: the contacts found, before they are handed to it or made ODE's joints.
  struct Pending {
    dContact contact;
    dBodyID a, b;
    uint32_t index;  // of the pair's contacts
  };

  // A ball our solver can take: a dynamic body whose one solid collider is a sphere at its centre.
  bool SolverBall(dBodyID b) const {
    if (!b || dBodyIsKinematic(b)) return false;
    const BodyRecord& r = Body(BodySlot(b));
    if (r.colliders.size() != 1) return false;
    const ColliderRecord& c = Collider(r.colliders[0]);
    return geoms_[r.colliders[0]].gridSlot >= 0 && c.def.localPose.position == Vec3{};
  }

  // The awake balls and their contacts through our solver, then moved on by it; they sit out
  // ODE's step, disabled, so that it steps only what is left (kinematic pieces, other bodies and
  // the balls touching those, whose contacts become its joints as usual).
  void SolveBalls(float h) {
    const size_t slots = bodies_.size();
    solverIndex_.assign(slots, BallSolver::kStill);
    odeOwned_.assign(slots, 0);
    auto dynamic = [](dBodyID b) { return b && !dBodyIsKinematic(b); };
    // A ball touching a body our solver cannot take goes to ODE, with every ball touching it.
    for (const Pending& p : pending_) {
      if (dynamic(p.a) && !SolverBall(p.a)) odeOwned_[BodySlot(p.a)] = 1;
      if (dynamic(p.b) && !SolverBall(p.b)) odeOwned_[BodySlot(p.b)] = 1;
    }
    for (bool spread = true; spread;) {
      spread = false;
      for (const Pending& p : pending_) {
        if (!dynamic(p.a) || !dynamic(p.b)) continue;
        uint8_t& oa = odeOwned_[BodySlot(p.a)];
        uint8_t& ob = odeOwned_[BodySlot(p.b)];
        if (oa != ob) {
          oa = ob = 1;
          spread = true;
        }
      }
    }
    BallSolver::Settings settings;
    settings.surfaceLayer = float(kSurfaceLayer);
    settings.maxCorrectingVel = float(kMaxCorrectingVel);
    settings.iterations = Def().solverIterations;
    solver_.Reset(settings, h);
    dVector3 g;
    dWorldGetGravity(world_, g);
    for (size_t i = 0; i < gridGeoms_.size(); ++i) {
      dBodyID b = sphereBodies_[i];
      if (!b || !dBodyIsEnabled(b) || !SolverBall(b)) continue;
      const uint32_t slot = BodySlot(b);
      if (odeOwned_[slot]) continue;
      dMass m;
      dBodyGetMass(b, &m);
      const dReal inverseMass = m.mass > 0 ? 1 / m.mass : 0;
      const dReal* v = dBodyGetLinearVel(b);
      const dReal* w = dBodyGetAngularVel(b);
      const dReal* f = dBodyGetForce(b);
      const dReal* tq = dBodyGetTorque(b);
      const dReal fall = dBodyGetGravityMode(b) ? h : 0;
      const dReal inverseInertia = m.I[0] > 0 ? 1 / m.I[0] : 0;
      const Vec3 lin{float(v[0] + fall * g[0] + h * f[0] * inverseMass), float(v[1] + fall * g[1] + h * f[1] * inverseMass),
                     float(v[2] + fall * g[2] + h * f[2] * inverseMass)};
      const Vec3 ang{float(w[0] + h * tq[0] * inverseInertia), float(w[1] + h * tq[1] * inverseInertia),
                     float(w[2] + h * tq[2] * inverseInertia)};
      solverIndex_[slot] = solver_.AddBody(FromOdeVec(dBodyGetPosition(b)), lin, ang, float(inverseMass),
                                           float(inverseInertia));
      solvedBodies_.push_back(b);
    }
    for (const Pending& p : pending_) {
      const bool ownA = dynamic(p.a) && !odeOwned_[BodySlot(p.a)];
      const bool ownB = dynamic(p.b) && !odeOwned_[BodySlot(p.b)];
      const bool odeA = dynamic(p.a) && !ownA, odeB = dynamic(p.b) && !ownB;
      if (odeA || odeB || (!ownA && !ownB)) {
        dJointID j = dJointCreateContact(world_, contacts_, &p.contact);
        dJointAttach(j, p.a, p.b);
        continue;
      }
      AddSolverContact(p, ownA);
    }
    solver_.Solve();
    for (dBodyID b : solvedBodies_) MoveSolved(b, h);
    for (dBodyID b : solvedBodies_) {
      dBodyDisable(b);
      const uint32_t slot = BodySlot(b);
      if (solvedStep_.size() <= slot) solvedStep_.resize(slot + 1, 0);
      solvedStep_[slot] = substep_;
    }
  }

  // One contact for our solver, seen from its ball (a, unless only b is ours).
  void AddSolverContact(const Pending& p, bool aIsBall) {
    const dContactGeom& c = p.contact.geom;
    dBodyID ball = aIsBall ? p.a : p.b;
    dBodyID other = aIsBall ? p.b : p.a;
    const dReal sign = aIsBall ? 1 : -1;
    const Vec3 n{float(c.normal[0] * sign), float(c.normal[1] * sign), float(c.normal[2] * sign)};
    const Vec3 at = FromOdeVec(c.pos);
    auto pointVel = [&](dBodyID body) {
      if (!body) return Vec3{};
      dVector3 u;
      dBodyGetPointVel(body, c.pos[0], c.pos[1], c.pos[2], u);
      return FromOdeVec(u);
    };
    const Vec3 otherVel = pointVel(other);
    const uint32_t a = solverIndex_[BodySlot(ball)];
    uint32_t b = BallSolver::kStill;
    Vec3 still;  // a still or kinematic piece's velocity at the point
    if (other && !dBodyIsKinematic(other)) {
      b = solverIndex_[BodySlot(other)];
    } else {
      still = otherVel;
    }
    // The approach speed before this step's forces, which decides a bounce.
    const float before = Dot(n, pointVel(ball) - otherVel);
    const dSurfaceParameters& s = p.contact.surface;
    const bool bounces = (s.mode & dContactBounce) != 0;
    // The same two balls, or the same ball, piece and contact of their pair, from step to step.
    const uint64_t slot = BodySlot(ball);
    uint64_t key;
    if (b != BallSolver::kStill) {
      const uint64_t with = BodySlot(other);
      key = (std::min(slot, with) << 32 | std::max(slot, with)) + 1;
    } else {
      const uint64_t piece = ColliderOf(aIsBall ? c.g2 : c.g1);
      key = slot << 32 | 0x80000000u | (piece << 2 & 0x7ffffffcu) | (p.index & 3u);
    }
    solver_.AddContact(a, b, at, n, float(c.depth), float(s.mu), bounces ? float(s.bounce) : 0.0f,
                       bounces ? float(s.bounce_vel) : -1.0f, still, before, key);
  }

  // Moves a solved ball over the step as ODE moves a body: its place by its new velocity, its
  // turn by its spin, then its damping.
  void MoveSolved(dBodyID b, float h) {
    const uint32_t k = solverIndex_[BodySlot(b)];
    Vec3 v = solver_.Velocity(k), w = solver_.Spin(k);
    const dReal* p = dBodyGetPosition(b);
    dBodySetPosition(b, p[0] + h * v.x, p[1] + h * v.y, p[2] + h * v.z);
    const dReal* q = dBodyGetQuaternion(b);
    const dVector3 spin = {w.x, w.y, w.z};
    dReal dq[4];
    dDQfromW(dq, spin, q);
    dQuaternion turned = {q[0] + h * dq[0], q[1] + h * dq[1], q[2] + h * dq[2], q[3] + h * dq[3]};
    dNormalize4(turned);
    dBodySetQuaternion(b, turned);
    const dReal linThreshold = dBodyGetLinearDampingThreshold(b), angThreshold = dBodyGetAngularDampingThreshold(b);
    if (v.LengthSq() > linThreshold * linThreshold) v = v * float(1 - dBodyGetLinearDamping(b));
    if (w.LengthSq() > angThreshold * angThreshold) w = w * float(1 - dBodyGetAngularDamping(b));
    dBodySetLinearVel(b, v.x, v.y, v.z);
    dBodySetAngularVel(b, w.x, w.y, w.z);
    dBodySetForce(b, 0, 0, 0);
    dBodySetTorque(b, 0, 0, 0);
  }

  static bool IsSlow(dBodyID b) {
    const dReal* v = dBodyGetLinearVel(b);
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2] < kWakeSpeed * kWakeSpeed;
  }

  // Whether `support` lies under the sleeper it touches (the contact normal, pointing towards
  // the sleeper when `towards` is 1, is against gravity) and moves faster than kSupportMoving.
  bool SupportMoves(dBodyID support, const dReal* normal, dReal towards) const {
    Vec3 n = FromOdeVec(normal) * float(towards);
    Vec3 down = gravityDir_;
    if (Dot(n, down) > -0.3f) return false;  // beside or above it: leaning, not holding
    const dReal* v = dBodyGetLinearVel(support);
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2] > kSupportMoving * kSupportMoving;
  }

  // Puts to sleep each awake body of a heap that has been quiet for kQuietSteps sub-steps,
  // or kWokenQuietSteps once woken: a sleeper whose support went may be left balanced on one
  // ball, starting to roll off too slowly to count as moving.
  void SleepQuietBodies() {
    if (!Def().allowSleep) return;
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      dBodyID b = bodies_[i];
      if (!b || dBodyIsKinematic(b) || !dBodyGetAutoDisableFlag(b)) continue;
      if (!dBodyIsEnabled(b)) {
        slept_[i] = 1;
        continue;
      }
      if (slept_[i]) {
        slept_[i] = 0;
        quiet_[i] = int16_t(kQuietSteps - kWokenQuietSteps);
      }
      const dReal* v = dBodyGetLinearVel(b);
      const dReal* w = dBodyGetAngularVel(b);
      const dReal reach = Body(i).reach;
      const dReal lin = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
      const dReal ang = (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]) * reach * reach;
      const dReal limit = kSleepSpeed * kSleepSpeed;
      // A ball alone against the stage is left to ODE's own sleep, which waits longer: one held
      // for a moment on the top of a peg rolls off it.
      const bool inHeap = i < heapTouch_.size() && heapTouch_[i] == substep_;
      // ODE's own sleep never sees a ball our solver stepped: one alone against the stage sleeps
      // here too, after the longer wait.
      const bool solved = i < solvedStep_.size() && solvedStep_[i] == substep_;
      const bool touching = solved ? inHeap || (i < touches_.size() && touches_[i].substep == substep_)
                                   : inHeap && dBodyGetNumJoints(b) > 0;
      // ODE's sleep takes a settled ball that still spins about its contact (which no friction
      // row stops) by the mean of its turning; ours takes one turning at the surface at up to
      // twice the still speed.
      const dReal turnLimit = solved ? 4 * limit : limit;
      if (lin >= limit || ang >= turnLimit || !touching) {
        quiet_[i] = 0;
        continue;
      }
      if (++quiet_[i] < (inHeap ? kQuietSteps : kWokenQuietSteps)) continue;
      quiet_[i] = 0;
      dBodySetLinearVel(b, 0, 0, 0);
      dBodySetAngularVel(b, 0, 0, 0);
      dBodyDisable(b);
    }
  }

  static bool IsMovingKinematic(dBodyID b) {
    const dReal* v = dBodyGetLinearVel(b);
    const dReal* w = dBodyGetAngularVel(b);
    return v[0] != 0 || v[1] != 0 || v[2] != 0 || w[0] != 0 || w[1] != 0 || w[2] != 0;
  }

  // A dynamic body in contact with still geometry at the start of this sub-step: the solver
  // keeps it out of that geometry, so its sweep leaves that geometry alone.
  void NoteStillTouch(dBodyID b, dGeomID g) {
    const uint32_t index = BodySlot(b);
    if (touches_.size() <= index) touches_.resize(index + 1);
    StillTouches& t = touches_[index];
    if (t.substep != substep_) t = {substep_, 0, {}};
    if (t.count < t.geoms.size()) t.geoms[t.count++] = g;
  }

  // A dynamic body touching another this sub-step: one of a heap, which may sleep on its own.
  void NoteHeapTouch(dBodyID b) {
    const uint32_t index = BodySlot(b);
    if (heapTouch_.size() <= index) heapTouch_.resize(index + 1, 0);
    heapTouch_[index] = substep_;
  }

  bool TouchedAtStart(uint32_t index, dGeomID g) const {
    if (index >= touches_.size() || touches_[index].substep != substep_) return false;
    const StillTouches& t = touches_[index];
    return std::find(t.geoms.begin(), t.geoms.begin() + t.count, g) != t.geoms.begin() + t.count;
  }

  // Where each continuous body starts the sub-step, to sweep it afterwards.
  void RecordStarts() {
    starts_.clear();
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
      dBodyID b = bodies_[i];
      if (!b || dBodyIsKinematic(b) || !dBodyIsEnabled(b)) continue;
      const BodyRecord& r = Body(i);
      if (!r.def.continuous || r.minRadius <= 0) continue;
      starts_.push_back({i, FromOdeVec(dBodyGetPosition(b))});
    }
  }

  struct Sweep {
    uint32_t index;
    Vec3 start, dir;
    float length, radius;
    dReal hit = -1;
    bool nearMesh = false;
  };
  static constexpr size_t kSweepChunk = 256;      // casts per task
  static constexpr size_t kParallelSweeps = 512;  // fewer are cast on this thread
  std::vector<Sweep> sweeps_;
  std::vector<std::array<dReal, 6>> stillBoxes_;  // by stillGeoms_ place, this sub-step
  std::vector<uint8_t> stillMeshes_;
  std::vector<dGeomID> rays_;  // one per task

  // ODE has no continuous collision: a body that moved further than its radius in the sub-step
  // is cast as a ray against still geometry and stopped short of the first hit; the contact at
  // the next sub-step then bounces it.
  void SweepFastBodies() {
    sweeps_.clear();
    for (const auto& [index, start] : starts_) {
      const BodyRecord& r = Body(index);
      Vec3 move = FromOdeVec(dBodyGetPosition(bodies_[index])) - start;
      float length = move.Length();
      // Moving less than its radius, a sphere cannot skip past a wall's near face.
      if (length <= r.minRadius * 0.9f) continue;
      sweeps_.push_back({index, start, move / length, length, r.minRadius});
    }
    if (sweeps_.empty()) return;
    // The still geoms' bounds once for every cast (reading them brings their places up to date).
    stillBoxes_.resize(stillGeoms_.size());
    stillMeshes_.resize(stillGeoms_.size());
    for (size_t i = 0; i < stillGeoms_.size(); ++i) {
      dGeomGetAABB(stillGeoms_[i], stillBoxes_[i].data());
      stillMeshes_[i] = dGeomGetClass(stillGeoms_[i]) == dTriMeshClass;
    }
    const size_t chunks = (sweeps_.size() + kSweepChunk - 1) / kSweepChunk;
    while (rays_.size() < chunks) {
      rays_.push_back(dCreateRay(nullptr, 1));
      dGeomRaySetClosestHit(rays_.back(), 1);
    }
    // Triangle meshes are cast against afterwards on this thread: ODE's mesh collider is not
    // safe to share. The nearest hit is the same in whatever order the geoms are tried.
    auto cast = [this](size_t c) {
      const size_t end = std::min(sweeps_.size(), (c + 1) * kSweepChunk);
      for (size_t i = c * kSweepChunk; i < end; ++i) Cast(sweeps_[i], rays_[c], false);
    };
    if (sweeps_.size() >= kParallelSweeps) {
      Jobs::ParallelFor(chunks, cast);
    } else {
      for (size_t c = 0; c < chunks; ++c) cast(c);
    }
    for (Sweep& s : sweeps_) {
      if (s.nearMesh) Cast(s, rays_[0], true);
      if (s.hit < 0) continue;
      // Stopped a little inside the surface, not just touching it: a sphere that only touches
      // gets no contact, keeps its speed into the surface and is stopped short again at every
      // sub-step, hanging there with its speed growing. A slight overlap makes the contact that
      // bounces it at the next sub-step.
      float stop = std::max(0.0f, float(s.hit) - s.radius * kSweepStopAt);
      if (stop >= s.length) continue;
      Vec3 at = s.start + s.dir * stop;
      dBodySetPosition(bodies_[s.index], at.x, at.y, at.z);
    }
  }

  // A body's cast along its move against the still geoms of one kind (meshes or the rest),
  // keeping the nearest hit.
  void Cast(Sweep& s, dGeomID ray, bool meshes) {
    float reach = s.length + s.radius;
    bool aimed = false;  // the ray is placed at the first geom it is tried against
    Vec3 tip = s.start + s.dir * reach;
    dReal lo[3] = {std::min(s.start.x, tip.x), std::min(s.start.y, tip.y), std::min(s.start.z, tip.z)};
    dReal hi[3] = {std::max(s.start.x, tip.x), std::max(s.start.y, tip.y), std::max(s.start.z, tip.z)};
    // Only still geometry can be tunnelled; it is few geoms, tested box first. Geometry the
    // body already touched is the contact's to handle: a ball pressed against a peg and
    // sliding past it would otherwise be held where it started, sub-step after sub-step.
    for (size_t i = 0; i < stillGeoms_.size(); ++i) {
      const std::array<dReal, 6>& box = stillBoxes_[i];
      if (box[1] < lo[0] || box[0] > hi[0] || box[3] < lo[1] || box[2] > hi[1] || box[5] < lo[2] || box[4] > hi[2])
        continue;
      dGeomID g = stillGeoms_[i];
      if (TouchedAtStart(s.index, g)) continue;
      if (bool(stillMeshes_[i]) != meshes) {
        s.nearMesh = s.nearMesh || stillMeshes_[i];
        continue;
      }
      if (!aimed) {
        dGeomRaySet(ray, s.start.x, s.start.y, s.start.z, s.dir.x, s.dir.y, s.dir.z);
        dGeomRaySetLength(ray, reach);
        aimed = true;
      }
      dContactGeom c;
      if (dCollide(ray, g, 1, &c, sizeof(dContactGeom)) > 0 && (s.hit < 0 || c.depth < s.hit)) s.hit = c.depth;
    }
  }

  // The solvers' working memory grows to the largest island they have stepped and never shrinks
  // by itself: a pile of thousands of balls would hold a hundred megabytes for the rest of the
  // session. Once a step has far fewer contacts than the peak since the last release, it goes.
  void ReleaseWorkingMemoryAfterPeak() {
    peakContacts_ = std::max(peakContacts_, stepContacts_);
    if (peakContacts_ < kReleaseAfterContacts || stepContacts_ * kReleaseBelowFraction > peakContacts_)
      return;
    dWorldCleanupWorkingMemory(world_);
    std::vector<Pending>().swap(pending_);
    solver_.ReleaseMemory();
    peakContacts_ = stepContacts_;
  }
  static constexpr int kReleaseAfterContacts = 4096;  // peaks below this keep their memory
  static constexpr int kReleaseBelowFraction = 8;     // released once a step has under 1/8 of the peak

  unsigned long randomSeed_ = 0;
  int stepContacts_ = 0;  // contacts made in the sub-step being stepped
  int peakContacts_ = 0;  // most contacts of a sub-step since the working memory was last released
  dWorldID world_ = nullptr;
  dSpaceID space_ = nullptr;
  dJointGroupID contacts_ = nullptr;
  std::vector<dGeomID> stillGeoms_;  // geoms of static and kinematic bodies
  std::vector<dGeomID> spaceGeoms_;  // every geom in space_
  std::vector<uint32_t> gridGeoms_;  // collider slots of the dynamic spheres, outside space_
  std::vector<SphereGrid::Sphere> spheres_;  // by grid place, this sub-step
  std::vector<std::array<dReal, 4>> exact_;  // their centres and radii in ODE's precision
  std::vector<dBodyID> sphereBodies_;
  std::vector<uint8_t> awake_;
  bool ballsInSpace_ = true;
  std::vector<uint32_t> splashes_;  // body slots of sleepers hit hard this sub-step  // the dynamic spheres are in space_, not met through the grid
  SphereGrid grid_;
  std::vector<Task> tasks_;  // reused from sub-step to sub-step, with their buffers
  float stepLength_ = 0;
  std::vector<dBodyID> bodies_;  // by body slot; null for static bodies
  std::vector<OdeGeom> geoms_;   // by collider slot
  std::vector<int16_t> quiet_;  // by body slot: sub-steps in a row it has been quiet in contact
  std::vector<uint8_t> slept_;  // by body slot: asleep at the last look
  std::vector<uint64_t> heapTouch_;  // by body slot: the last sub-step it touched another dynamic body
  Vec3 gravityDir_{0, -1, 0};
  bool ownSolver_ = false;
  std::vector<Pending> pending_;
  BallSolver solver_;
  std::vector<dBodyID> solvedBodies_;  // the balls our solver stepped this sub-step
  std::vector<uint32_t> solverIndex_;  // by body slot: its place in the solver, or kStill
  std::vector<uint8_t> odeOwned_;      // by body slot: left to ODE's solver this sub-step
  std::vector<uint64_t> solvedStep_;   // by body slot: the last sub-step our solver stepped it
  std::vector<std::pair<dBodyID, Pose>> kinematicEnds_;
  std::vector<std::pair<uint32_t, Vec3>> starts_;
  struct StillTouches {
    uint64_t substep = 0;  // the sub-step these were found in; older ones are stale
    uint32_t count = 0;
    std::array<dGeomID, 4> geoms{};  // beyond four, the sweep tests the rest as before
  };
  uint64_t substep_ = 0;
  std::vector<StillTouches> touches_;  // by body slot
};

}  // namespace

std::unique_ptr<PhysicsWorld> CreateOdeWorld(const WorldDef& def) { return std::make_unique<OdeWorld>(def); }

}  // namespace plk
