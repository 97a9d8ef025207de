/*
 * Turns a point cloud into hull corners and outward faces using Bullet's hull computer: corners
 * are copied first, then each face's edge loop is walked and given its plane.
 */
#include "platform/physics/ConvexHull.h"

#include <algorithm>

#include <LinearMath/btConvexHullComputer.h>

namespace plk {

ConvexHull ComputeConvexHull(std::span<const Vec3> points) {
  ConvexHull hull;
  // Fewer than four points enclose no volume, so the hull stays empty.
  if (points.size() < 4) return hull;
  btConvexHullComputer computer;
  // Reads three floats per point, sizeof(Vec3) apart; the zeros ask for no shrinking.
  computer.compute(&points[0].x, int(sizeof(Vec3)), int(points.size()), 0, 0);
  for (int i = 0; i < computer.vertices.size(); ++i) {
    const btVector3& v = computer.vertices[i];
    hull.corners.push_back({float(v.x()), float(v.y()), float(v.z())});
  }
  Vec3 middle;
  for (const Vec3& c : hull.corners) middle += c;
  if (!hull.corners.empty()) middle = middle / float(hull.corners.size());
  for (int f = 0; f < computer.faces.size(); ++f) {
    ConvexHull::Face face;
    const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
    const btConvexHullComputer::Edge* e = first;
    do {
      face.corners.push_back(uint32_t(e->getSourceVertex()));
      e = e->getNextEdgeOfFace();
    } while (e != first);
    // Newell's normal, turned to point away from the middle.
    Vec3 n;
    for (size_t i = 0; i < face.corners.size(); ++i) {
      Vec3 a = hull.corners[face.corners[i]], b = hull.corners[face.corners[(i + 1) % face.corners.size()]];
      n += Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    n = n.Normalized();
    Vec3 onFace = hull.corners[face.corners[0]];
    // The corner average lies inside the hull, so a negative dot means an inward normal. Reversing
    // the loop as well keeps winding and normal in agreement.
    if (Dot(n, onFace - middle) < 0) {
      n = -n;
      std::reverse(face.corners.begin(), face.corners.end());
    }
    face.normal = n;
    face.distance = Dot(n, onFace);
    hull.faces.push_back(std::move(face));
  }
  return hull;
}

}  // namespace plk
