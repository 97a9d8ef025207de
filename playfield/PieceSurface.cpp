/*
 * Computes where a ball's centre belongs when it rests on a piece. RestingPoint works in the
 * piece's local space to find a spot on the base, then converts it to the world and lifts it by
 * the radius.
 */
#include "playfield/PieceSurface.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"

using plk::Vec3;

namespace {
// How far the box reaches from its middle along one local axis, less a ball's radius, never below 0.
float Room(float halfSize, float radius, float scale) {
  // The radius is in world units and the box in local ones. With half size 0.5, radius 0.1 and
  // scale 2, the room is 0.45 locally, or 0.9 in the world.
  float r = std::abs(scale) > 1e-6f ? radius / std::abs(scale) : 0;
  return std::max(0.0f, halfSize - r);
}
}  // namespace

Vec3 PieceSurface::RestingPoint(const plk::GameObject& piece, float radius, float across, float along) {
  Vec3 base{};
  Vec3 room{};
  const Vec3 scale = piece.lossyScale();
  if (const auto* box = piece.GetComponent<plk::BoxCollider>()) {
    base = box->center() - Vec3{0, box->size().y / 2, 0};
    room = {Room(box->size().x / 2, radius, scale.x), 0, Room(box->size().z / 2, radius, scale.z)};
  }
  base.x += std::clamp(across, -1.0f, 1.0f) * room.x;
  base.z += std::clamp(along, -1.0f, 1.0f) * room.z;
  // The lift is only rotated, not scaled, so a stretched piece does not raise the ball too far.
  return piece.TransformPoint(base) + piece.rotation() * Vec3{0, radius, 0};
}

Vec3 PieceSurface::Across(const plk::GameObject& piece) { return piece.rotation() * Vec3{1, 0, 0}; }

float PieceSurface::BallRadius(const plk::GameObject& ball) {
  Vec3 s = ball.lossyScale();
  return 0.5f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}
