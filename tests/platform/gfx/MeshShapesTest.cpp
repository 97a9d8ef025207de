/*
 * Checks generated geometry by measuring it instead of comparing it with stored vertices. A table
 * pairs each shape with its expected bounds, and one loop puts every shape through the same steps:
 * indices, triangle area, winding, size and normals. Two more tests use MeshBuilder directly, for
 * the crease that a repeated profile point makes and for the transform applied when one mesh is
 * appended to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/gfx/MeshShapes.h"

using namespace plk;
using namespace plk::gfx;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(MeshShapes, EveryShapeIsWellFormedAndHasItsSize) {
  struct Case {
    const char* label;
    // A function and not a finished mesh, so each shape is built inside the loop under its own
    // trace label.
    std::function<MeshData()> make;
    Vec3 min, max;
    bool closedConvex;  // normals must point away from the inside point
    Vec3 inside{};      // for the shapes whose bounds centre is not inside enough
  };
  const Case cases[] = {
      {"sphere", [] { return MeshShapes::Sphere(1, 24, 16); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {"box", [] { return MeshShapes::Box({1, 2, 3}); }, {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}, true},
      {"cylinder", [] { return MeshShapes::Cylinder(0.5f, 2, 24); }, {-0.25f, -1, -0.25f}, {0.25f, 1, 0.25f}, true},
      {"rounded block", [] { return MeshShapes::RoundedBlock({1, 0.4f, 0.2f}, 0.05f); }, {-0.5f, -0.2f, -0.1f}, {0.5f, 0.2f, 0.1f}, true},
      {"funnel", [] { return MeshShapes::Funnel(0.3f, 0.1f, 0.2f, 0.01f); }, {-0.31f, 0, -0.31f}, {0.31f, 0.2f, 0.31f}, false},
      {"dish", [] { return MeshShapes::Dish(0.4f, 0.1f); }, {-0.424f, -0.1f, -0.424f}, {0.424f, 0.0108f, 0.424f}, false},
      {"bowl", [] { return MeshShapes::Bowl(0.5f, 0.4f); }, {-0.5f, 0, -0.5f}, {0.5f, 0.4f, 0.5f}, false},
      {"ramp", [] { return MeshShapes::Ramp(0.2f, 0.6f, 0.1f); }, {-0.1f, 0, -0.3f}, {0.1f, 0.1f, 0.3f}, true, {0, 0.033f, 0.1f}},
      {"quad", [] { return MeshShapes::Quad(); }, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MeshData m = c.make();
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Must pass before the loops below, which use the indices to read vertices with no bounds
    // check of their own.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (size_t t = 0; t < m.indices.size(); t += 3) {  // no degenerate slivers
      const Vec3 &a = m.vertices[m.indices[t]].position, &b = m.vertices[m.indices[t + 1]].position,
                 &d = m.vertices[m.indices[t + 2]].position;
      // The cross product's length is twice the triangle's area; it drops to zero when two corners
      // coincide or all three lie on one line.
      ASSERT_GT(Cross(b - a, d - a).Length(), 1e-9f) << "triangle " << t / 3;
      // A closed shape may have its back faces culled: each triangle must wind counter-clockwise
      // seen from the side its normals face.
      if (m.closed) {
        // The sum needs no averaging, since only the sign of the dot product is tested.
        const Vec3 n = m.vertices[m.indices[t]].normal + m.vertices[m.indices[t + 1]].normal +
                       m.vertices[m.indices[t + 2]].normal;
        ASSERT_GT(Dot(Cross(b - a, d - a), n), 0.0f) << "triangle " << t / 3 << " winds inwards";
      }
    }
    const std::string label = c.label;
    // The funnel and the bowl count as closed but not as convex, so their winding is checked above
    // while their normals are not compared with an inside point below.
    EXPECT_EQ(m.closed, label != "dish" && label != "ramp" && label != "quad") << "which shapes are solids";
    Vec3 mn, mx;
    m.Bounds(mn, mx);
    ExpectNear(mn, c.min, 1e-3f);
    ExpectNear(mx, c.max, 1e-3f);
    // An all-zero inside means "use the middle of the bounds". The ramp gives its own point
    // because a centre lying on a face would make the dot product below zero for that face.
    Vec3 centre = c.inside == Vec3{} ? (mn + mx) * 0.5f : c.inside;
    for (const MeshVertex& v : m.vertices) {
      ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-3f);
      if (c.closedConvex) {
        ASSERT_GT(Dot(v.normal, v.position - centre), 0.0f) << "normal points inwards";
      }
    }
  }
}

TEST(MeshBuilder, ARepeatedLatheProfilePointMakesACrease) {
  MeshBuilder b;
  // The profile is (radius, height): up the side at radius 0.5, then in along the top to the axis.
  // The corner (0.5, 1) stands twice.
  b.Lathe({{0.5f, 0}, {0.5f, 1}, {0.5f, 1}, {0, 1}}, 8);
  const MeshData& m = b.Data();
  // The rim has one vertex facing sideways and one facing up at the same place.
  bool side = false, up = false;
  for (const MeshVertex& v : m.vertices) {
    // Skips everything off the rim, which is at height 1 and 0.5 away from the axis.
    if (std::fabs(v.position.y - 1) > 1e-5f || std::fabs(Vec2(v.position.x, v.position.z).Length() - 0.5f) > 1e-4f) continue;
    side = side || std::fabs(v.normal.y) < 1e-4f;
    up = up || v.normal.y > 0.999f;
  }
  EXPECT_TRUE(side);
  EXPECT_TRUE(up);
}

TEST(MeshBuilder, AppendMovesVerticesAndTurnsNormals) {
  MeshBuilder b;
  // The scale of 2 must not reach the normal, which is still expected at length 1 below.
  b.Append(MeshShapes::Quad(), Mat4::TRS({1, 2, 3}, Quat::Euler(0, 90, 0), {2, 2, 2}));
  Vec3 mn, mx;
  b.Data().Bounds(mn, mx);
  ExpectNear((mn + mx) * 0.5f, {1, 2, 3}, 1e-4f);
  // The quad faced -z; turned 90 degrees about y it faces -x.
  ExpectNear(b.Data().vertices[0].normal, {-1, 0, 0}, 1e-4f);
}
