/*
 * Generates the stock shapes, each in a local MeshBuilder whose mesh is moved out at the end.
 * Round shapes are lathed from a (radius, height) profile, flat ones are made of separate quads,
 * and the sphere and the rounded block are grids bent into shape. Corner order and profile
 * direction decide which way a face points, so they have to change together with the geometry.
 * Shapes that mark themselves closed let the renderer cull back faces; Dish, Ramp and Quad leave
 * the flag off.
 */
#include "platform/gfx/MeshShapes.h"

#include <cmath>

namespace plk::gfx::MeshShapes {

MeshData Sphere(float diameter, int segments, int rings) {
  MeshBuilder b;
  float r = diameter * 0.5f;
  for (int j = 0; j <= rings; ++j) {
    float phi = kPi * float(j) / float(rings);  // 0 at the top
    // The seam column is stored twice, so a row has segments + 1 vertices: 24 by 16 gives 25 * 17
    // = 425.
    for (int i = 0; i <= segments; ++i) {
      float th = 2.0f * kPi * float(i) / float(segments);
      Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      b.AddVertex(n * r, n, {float(i) / float(segments), float(j) / float(rings)});
    }
  }
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      uint32_t a = uint32_t(j * (segments + 1) + i), c = a + uint32_t(segments + 1);
      // At the poles a whole row sits on one point, so one triangle of each cell would have no
      // area and is left out. 24 by 16 gives 24 * 30 = 720 triangles.
      if (j > 0) b.AddTriangle(a, a + 1, c);
      if (j < rings - 1) b.AddTriangle(a + 1, c + 1, c);
    }
  MeshData m = b.Take();
  m.closed = true;
  return m;
}

MeshData Box(const Vec3& s) {
  MeshBuilder b;
  float x = s.x / 2, y = s.y / 2, z = s.z / 2;
  b.AddFlatQuad({-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z});  // front (-z)
  b.AddFlatQuad({x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z});      // back
  b.AddFlatQuad({-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z});  // left
  b.AddFlatQuad({x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z});      // right
  b.AddFlatQuad({-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z});      // top
  b.AddFlatQuad({-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z});  // bottom
  MeshData m = b.Take();
  m.closed = true;
  return m;
}

MeshData Cylinder(float diameter, float height, int segments) {
  MeshBuilder b;
  float r = diameter / 2, h = height / 2;
  // Bottom to top, so the wall faces outwards. The caps bring their own vertices, which keeps the
  // rims sharp.
  b.Lathe({{r, -h}, {r, h}}, segments);
  b.Disc(r, h, segments, true);
  b.Disc(r, -h, segments, false);
  MeshData m = b.Take();
  m.closed = true;
  return m;
}

MeshData Funnel(float top, float bottom, float height, float wall, int segments) {
  MeshBuilder b;
  // Up the outside, in across the rim, down the inside and back out along the bottom. The doubled
  // points keep the corners hard.
  b.Lathe({{bottom + wall, 0}, {top + wall, height}, {top + wall, height}, {top, height}, {top, height},
           {bottom, 0}, {bottom, 0}, {bottom + wall, 0}},
          segments);
  MeshData m = b.Take();
  m.closed = true;  // the profile is a loop: a wall with its thickness
  return m;
}

MeshData Dish(float radius, float depth, int segments) {
  MeshBuilder b;
  std::vector<Vec2> profile;
  const int steps = 10;
  for (int i = 0; i <= steps; ++i) {
    float t = float(i) / float(steps);
    // A parabola: -depth at the centre, -0.75 * depth halfway out and 0 at the rim.
    profile.push_back({radius * t, -depth * (1 - t * t)});
  }
  // With radius 1 the lip rises to 0.027 at 1.03, then drops to 0.018 at 1.06.
  float lip = radius * 0.06f;
  profile.push_back({radius + lip * 0.5f, lip * 0.45f});
  profile.push_back({radius + lip, lip * 0.3f});
  b.Lathe(profile, segments);
  return b.Take();
}

MeshData Bowl(float radius, float height, float wall, int segments) {
  MeshBuilder b;
  // Limits the corner arc so that it fits both the radius and the height, leaving a flat base and
  // a straight upper wall.
  float bend = std::min(radius * 0.45f, height * 0.6f);
  std::vector<Vec2> outer, inner;
  const int steps = 8;
  for (int i = 0; i <= steps; ++i) {  // rounded bottom, from the base centre outwards
    float a = -kPi / 2 + (kPi / 2) * float(i) / float(steps);
    // With radius 1 and height 1, bend is 0.45 and the arc runs from (0.55, 0) to (1, 0.45).
    outer.push_back({(radius - bend) + bend * std::cos(a), bend + bend * std::sin(a)});
  }
  std::vector<Vec2> profile = {{0, 0}};
  for (const Vec2& p : outer) profile.push_back(p);
  profile.push_back({radius, height});
  profile.push_back({radius, height});
  profile.push_back({radius - wall, height});
  profile.push_back({radius - wall, height});
  // The inner arc shares the outer one's centre, so the wall keeps its thickness round the bend.
  // The floor of 0.001 keeps the arc radius positive when the wall is thicker than the bend.
  float ib = std::max(bend - wall, 0.001f);
  for (int i = steps; i >= 0; --i) {
    float a = -kPi / 2 + (kPi / 2) * float(i) / float(steps);
    profile.push_back({(radius - bend) + ib * std::cos(a), bend + ib * std::sin(a)});
  }
  profile.push_back({0, wall});
  b.Lathe(profile, segments);
  MeshData m = b.Take();
  m.closed = true;  // the profile runs from the axis round the wall back to the axis
  return m;
}

MeshData Ramp(float w, float l, float h) {
  MeshBuilder b;
  // Centred in x and z only; the floor lies at y = 0.
  float x = w / 2, z = l / 2;
  b.AddFlatQuad({-x, 0, -z}, {-x, h, z}, {x, h, z}, {x, 0, -z});  // slope
  b.AddFlatQuad({x, 0, z}, {x, h, z}, {-x, h, z}, {-x, 0, z});    // back wall
  b.AddFlatQuad({-x, 0, z}, {-x, 0, -z}, {x, 0, -z}, {x, 0, z});  // floor
  b.AddFlatTriangle({-x, 0, -z}, {-x, 0, z}, {-x, h, z});
  b.AddFlatTriangle({x, 0, -z}, {x, h, z}, {x, 0, z});
  return b.Take();
}

MeshData RoundedBlock(const Vec3& size, float radius, int seg) {
  Vec3 half = size * 0.5f;
  // The radius can't exceed the smallest half size: a 2 x 1 x 1 block asked for 0.8 gets 0.5.
  float r = std::min({radius, half.x, half.y, half.z});
  Vec3 inner{half.x - r, half.y - r, half.z - r};
  // Grid stops along one axis: corner zone, flat middle, corner zone.
  auto stops = [&](float h, float in) {
    std::vector<float> s;
    // With h = 1, in = 0.6 and seg = 4 the stops are -1, -0.9 .. -0.6, then 0.6 .. 0.9, 1.
    for (int i = 0; i <= seg; ++i) s.push_back(-h + (h - in) * float(i) / float(seg));
    for (int i = 0; i <= seg; ++i) s.push_back(in + (h - in) * float(i) / float(seg));
    return s;
  };
  MeshBuilder b;
  struct Face { int axis; float sign; };
  const Face faces[] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
  const float h[3] = {half.x, half.y, half.z}, in[3] = {inner.x, inner.y, inner.z};
  for (const Face& f : faces) {
    int u = (f.axis + 1) % 3, v = (f.axis + 2) % 3;
    std::vector<float> su = stops(h[u], in[u]), sv = stops(h[v], in[v]);
    uint32_t base = uint32_t(b.Data().vertices.size());
    for (size_t j = 0; j < sv.size(); ++j)
      for (size_t i = 0; i < su.size(); ++i) {
        float p[3];
        p[f.axis] = f.sign * h[f.axis];
        p[u] = su[i];
        p[v] = sv[j];
        float c[3];
        // The nearest point of the inner box; the surface lies r away from it. With half size 1
        // and r = 0.4, (1, 1, 0) clamps to (0.6, 0.6, 0) and lands near (0.88, 0.88, 0), while (1,
        // 0, 0) stays put. The result depends on p alone, so neighbouring faces agree along their
        // common edge.
        for (int k = 0; k < 3; ++k) c[k] = std::clamp(p[k], -in[k], in[k]);
        Vec3 n = Vec3{p[0] - c[0], p[1] - c[1], p[2] - c[2]}.Normalized();
        Vec3 pos = Vec3{c[0], c[1], c[2]} + n * r;
        b.AddVertex(pos, n, {float(i) / float(su.size() - 1), float(j) / float(sv.size() - 1)});
      }
    uint32_t row = uint32_t(su.size());
    for (uint32_t j = 0; j + 1 < sv.size(); ++j)
      for (uint32_t i = 0; i + 1 < row; ++i) {
        uint32_t a = base + j * row + i;
        // u, v and the face axis are in cyclic order, so this winding faces +axis; the negative
        // side needs the reverse.
        if (f.sign > 0) b.AddQuad(a, a + 1, a + row + 1, a + row);
        else b.AddQuad(a, a + row, a + row + 1, a + 1);
      }
  }
  MeshData m = b.Take();
  m.closed = true;
  return m;
}

MeshData Quad() {
  MeshBuilder b;
  b.AddFlatQuad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
  return b.Take();
}

}  // namespace plk::gfx::MeshShapes
