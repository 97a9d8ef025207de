#pragma once
#include "platform/Math.h"

namespace plk {
class GameObject;
}

// Where a ball rests on a trigger piece that stands on its base (gates, pads, zones): the base is
// the bottom face of the piece's trigger box, or its origin when it has none. World units.
class PieceSurface {
 public:
  // The centre of a ball of `radius` resting on the base, `across` of the way from the middle to
  // the side along the piece's width (-1 left edge, 1 right edge), kept wholly inside the box.
  static plk::Vec3 RestingPoint(const plk::GameObject& piece, float radius, float across = 0,
                                float along = 0);
  // The piece's x axis in the world: the direction its width runs.
  static plk::Vec3 Across(const plk::GameObject& piece);
  // Half a ball's diameter in the world, from its object's scale (the ball's collider is a unit sphere).
  static float BallRadius(const plk::GameObject& ball);
};
