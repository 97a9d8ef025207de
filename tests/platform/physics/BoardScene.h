#pragma once
#include <vector>

#include "platform/physics/PhysicsWorld.h"

// A stage like the game's: a board about 1.1 x 1.6 in its local x-y plane, its play face at
// local z = 0 looking down local -z, tilted back about x so that balls lean on it, with side
// walls, optional top and bottom walls, pegs and a front cover. Shared by tests and benchmarks.
namespace plk::testscene {

constexpr float kHalfWidth = 0.55f;
constexpr float kHalfHeight = 0.8f;
constexpr float kBoardThickness = 0.05f;
constexpr float kWallThickness = 0.04f;

struct BoardSpec {
  float tiltDeg = 30;       // about x; the top leans away from the camera
  float turnDeg = 0;        // about the board's own z (the player's steering)
  float depth = 0.1f;       // how far the walls stand out of the board, m
  bool topWall = true;
  bool bottomWall = true;
  bool cover = false;       // a front plate at local z = -depth keeps a deep pile in
  int pegColumns = 0;
  int pegRows = 0;
  float pegRadius = 0.012f;
  BodyType type = BodyType::Kinematic;
  bool carries = true;
  PhysicsMaterial material{0.4f, 0.2f};
};

inline Pose BoardPose(const BoardSpec& spec) { return {{0, 0, 0}, Quat::Euler(spec.tiltDeg, 0, spec.turnDeg)}; }

inline ColliderDef BoxPart(Vec3 centre, Vec3 half, const PhysicsMaterial& material) {
  ColliderDef c;
  c.shape = ShapeType::Box;
  c.halfExtents = half;
  c.localPose.position = centre;
  c.material = material;
  return c;
}

inline BodyId MakeBoard(PhysicsWorld& world, const BoardSpec& spec) {
  BodyDef def;
  def.type = spec.type;
  def.pose = BoardPose(spec);
  def.carries = spec.carries;
  BodyId board = world.CreateBody(def);
  const PhysicsMaterial& m = spec.material;
  float d = spec.depth, t = kWallThickness;
  world.CreateCollider(board, BoxPart({0, 0, kBoardThickness / 2}, {kHalfWidth + t, kHalfHeight + t, kBoardThickness / 2}, m));
  for (float side : {-1.0f, 1.0f})
    world.CreateCollider(board, BoxPart({side * (kHalfWidth + t / 2), 0, -d / 2}, {t / 2, kHalfHeight + t, d / 2}, m));
  if (spec.topWall) world.CreateCollider(board, BoxPart({0, kHalfHeight + t / 2, -d / 2}, {kHalfWidth, t / 2, d / 2}, m));
  if (spec.bottomWall)
    world.CreateCollider(board, BoxPart({0, -kHalfHeight - t / 2, -d / 2}, {kHalfWidth, t / 2, d / 2}, m));
  if (spec.cover)
    world.CreateCollider(board, BoxPart({0, 0, -d - kBoardThickness / 2}, {kHalfWidth + t, kHalfHeight + t, kBoardThickness / 2}, m));
  for (int r = 0; r < spec.pegRows; ++r) {
    for (int c = 0; c < spec.pegColumns; ++c) {
      ColliderDef peg;
      peg.shape = ShapeType::Capsule;
      peg.radius = spec.pegRadius;
      peg.height = d + 2 * spec.pegRadius;
      float stagger = (r % 2) ? 0.5f : 0.0f;
      float x = -kHalfWidth + (c + 0.5f + stagger * 0.5f) * (2 * kHalfWidth / (spec.pegColumns + 0.5f));
      float y = kHalfHeight * 0.75f - r * (kHalfHeight * 1.4f / std::max(1, spec.pegRows - 1));
      peg.localPose = {{x, y, -d / 2}, Quat::Euler(90, 0, 0)};
      peg.material = m;
      world.CreateCollider(board, peg);
    }
  }
  return board;
}

// A point given in board space, in the world.
inline Vec3 OnBoard(const Pose& board, Vec3 local) { return board.position + board.rotation * local; }
inline Vec3 BoardLocal(const Pose& board, Vec3 world) { return board.rotation.Conjugate() * (world - board.position); }

struct BallSpec {
  float radius = 0.025f;
  float mass = 1.0f;
  PhysicsMaterial material{0.3f, 0.3f};
  bool contactEvents = false;
  bool continuous = true;
};

inline BodyId SpawnBall(PhysicsWorld& world, Vec3 at, const BallSpec& spec = {}, uint64_t user = 0) {
  BodyDef def;
  def.pose.position = at;
  def.mass = spec.mass;
  def.continuous = spec.continuous;
  def.userData = user;
  BodyId ball = world.CreateBody(def);
  ColliderDef c;
  c.shape = ShapeType::Sphere;
  c.radius = spec.radius;
  c.material = spec.material;
  c.contactEvents = spec.contactEvents;
  world.CreateCollider(ball, c);
  return ball;
}

// Balls in a block of columns x layers starting at the board's local (x0, y0), rows upwards.
inline std::vector<BodyId> SpawnPile(PhysicsWorld& world, const Pose& board, int count, float radius, float y0,
                                     int layers, bool continuous = true) {
  std::vector<BodyId> balls;
  float pitch = radius * 2.05f;
  int columns = int((2 * kHalfWidth - pitch) / pitch);
  for (int i = 0; i < count; ++i) {
    int layer = i % layers, column = (i / layers) % columns, row = i / (layers * columns);
    Vec3 local{-kHalfWidth + pitch * (column + 0.75f) + (row % 2) * radius * 0.5f, y0 + row * pitch,
               -radius * 1.02f - layer * pitch};
    BallSpec spec;
    spec.radius = radius;
    spec.continuous = continuous;
    balls.push_back(SpawnBall(world, OnBoard(board, local), spec, uint64_t(i)));
  }
  return balls;
}

}  // namespace plk::testscene
