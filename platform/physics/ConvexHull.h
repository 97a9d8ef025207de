#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.h"

namespace plk {

// The hull of a point cloud: its corners and its faces, each a loop of corner indices that runs
// counter-clockwise seen from outside, with the outward plane n.x = d.
struct ConvexHull {
  struct Face {
    std::vector<uint32_t> corners;
    Vec3 normal;
    float distance = 0;
  };
  std::vector<Vec3> corners;
  std::vector<Face> faces;
};

ConvexHull ComputeConvexHull(std::span<const Vec3> points);

}  // namespace plk
