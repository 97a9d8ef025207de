#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Math.h"

// Plain values shared by every physics backend. Game code builds bodies and colliders from the
// definition structs below (their member initialisers are the defaults) and holds ids only.
namespace plk {

enum class PhysicsBackend { Ode, Bullet };

// A slot index plus the generation it was created in: an id of a destroyed object reads as
// invalid instead of naming whatever reuses its slot. The all-zero id is never valid.
struct BodyId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsNull() const { return generation == 0; }
  bool operator==(const BodyId&) const = default;
};

struct ColliderId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool IsNull() const { return generation == 0; }
  bool operator==(const ColliderId&) const = default;
};

enum class BodyType {
  Static,     // never moves; cheapest
  Kinematic,  // moved by target poses, pushes dynamic bodies, is never pushed
  Dynamic,    // moved by gravity, forces and contacts
};

struct Pose {
  Vec3 position;
  Quat rotation;
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Pose pose;
  Vec3 linearVelocity;   // m/s
  Vec3 angularVelocity;  // rad/s, world axes
  float mass = 1.0f;     // kg, dynamic bodies only; inertia follows from the colliders
  float linearDamping = 0.0f;    // 1/s
  float angularDamping = 0.05f;  // 1/s
  // Continuous collision: the body never passes a static or kinematic collider at any speed.
  bool continuous = false;
  bool allowSleep = true;
  // Kinematic only: the dynamic and kinematic bodies inside its bounds move along with it at
  // every target, as if they sat in its frame, so that a stage turned fast neither flings nor
  // loses its balls. Without it a kinematic body sweeps and pushes.
  bool carries = false;
  // A disabled body takes no part in the simulation and keeps its pose; enabling it again
  // starts it from rest.
  bool enabled = true;
  uint64_t userData = 0;
};

enum class ShapeType { Sphere, Box, Capsule, ConvexMesh, TriangleMesh };

struct PhysicsMaterial {
  float friction = 0.6f;    // combined with the other collider's by the mean
  float bounciness = 0.0f;  // 0 = no bounce, 1 = elastic; combined by the mean
  bool operator==(const PhysicsMaterial&) const = default;
};

// Vertices in the collider's unscaled local space; three indices per triangle. A convex mesh
// uses only the vertices (their hull).
struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  // The surface of a solid, counter-clockwise seen from outside: a triangle mesh of it collides
  // from the outside only. An open surface (a dish) collides from both sides.
  bool closed = false;
};

struct ColliderDef {
  ShapeType shape = ShapeType::Sphere;
  float radius = 0.5f;                  // sphere and capsule, before scale
  float height = 2.0f;                  // capsule: end to end along local y, caps included
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};   // box
  std::shared_ptr<const MeshData> mesh;  // convex and triangle meshes
  Vec3 scale{1, 1, 1};                  // the owning object's world scale
  Pose localPose;                       // relative to the body
  std::optional<PhysicsMaterial> material;  // none: the world's default material
  // A trigger collides with nothing; it reports dynamic bodies that overlap it.
  bool isTrigger = false;
  // Report when this collider starts touching another (ball click sounds).
  bool contactEvents = false;
  uint64_t userData = 0;
};

struct WorldDef {
  Vec3 gravity{0, -9.81f, 0};
  PhysicsMaterial defaultMaterial;
  // Longest sub-step of a Step, s; a 1/60 frame is cut into at least ceil(dt / this) pieces.
  float maxSubstep = 1.0f / 60.0f;
  // Longest distance a kinematic collider or a continuous body may travel in one sub-step, as
  // a fraction of the smallest dynamic sphere radius; more sub-steps are taken to respect it.
  float maxTravelFraction = 0.8f;
  int maxSubsteps = 32;  // cap on the sub-steps of one Step
  float carryMargin = 0.1f;  // m around a carrying body's colliders that counts as on it
  int solverIterations = 10;
  // Colliders nearer than this, m, are paired for contact ahead of touching (Bullet only; its
  // own default of 2 cm is close to a ball's size and triples the pairs in a pile).
  float contactMargin = 0.002f;
  bool allowSleep = true;
};

// A dynamic body's solid collider overlapping a trigger collider. Enter and leave come once per
// overlap; stay comes at every later step while it lasts.
struct TriggerEvent {
  ColliderId trigger;
  ColliderId visitor;
  BodyId triggerBody;
  BodyId visitorBody;
  uint64_t triggerUser = 0;  // the trigger body's user value
  uint64_t visitorUser = 0;  // the visitor body's user value
};

struct TriggerEvents {
  std::vector<TriggerEvent> enter;
  std::vector<TriggerEvent> stay;
  std::vector<TriggerEvent> leave;
};

// Two solid colliders that started touching during the step; at least one asked for it.
struct ContactBeginEvent {
  ColliderId a;
  ColliderId b;
  BodyId bodyA;
  BodyId bodyB;
  uint64_t userA = 0;  // body user values
  uint64_t userB = 0;
  Vec3 point;
  float approachSpeed = 0;  // m/s along the contact normal, for the loudness of a click
};

// Where the last Step went, for benchmarks and the debug overlay.
struct StepStats {
  int substeps = 0;
  int dynamicBodies = 0;
  int awakeBodies = 0;
  int contacts = 0;            // contact points handed to the solver, all sub-steps
  double carrySeconds = 0;     // moving bodies along with their carriers
  double collideSeconds = 0;   // the engine's collision detection (ODE only; else in solve)
  double solveSeconds = 0;     // the engine's step, less the above
  double triggerSeconds = 0;   // trigger tests and events
};

}  // namespace plk
