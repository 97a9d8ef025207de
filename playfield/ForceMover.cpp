/*
 * Turns the zone's direction word into a push: amounts 3 and 5 with "both" give (3, 0, 5).
 */
#include "playfield/ForceMover.h"

plk::Vec3 ForceMover::GetForce() const {
  auto a = static_cast<float>(forceAmount), b = static_cast<float>(forceAmount2);
  if (forceDirection == "vertical") return {0, 0, a};
  if (forceDirection == "horizontal") return {a, 0, 0};
  if (forceDirection == "both") return {a, 0, b};
  return {0, 0, 0};
}
