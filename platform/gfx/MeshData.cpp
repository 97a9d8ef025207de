/*
 * Builds indexed triangle meshes: vertices are appended first, then triangles that refer to them
 * by index. The flat helpers, the lathe and the disc all go through AddVertex and AddTriangle, and
 * new geometry lands behind what is already there, so shapes can be combined in one builder.
 * Corners are ordered so that Cross(b - a, c - a) points to the visible side.
 */
#include "platform/gfx/MeshData.h"

#include <cassert>
#include <cmath>

namespace plk::gfx {

void MeshData::Bounds(Vec3& mn, Vec3& mx) const {
  mn = mx = Vec3{};
  if (vertices.empty()) return;
  // Starts from a real vertex, not from zero, so a mesh far from the origin doesn't get the origin
  // in its box.
  mn = mx = vertices[0].position;
  for (const MeshVertex& v : vertices) {
    mn = {std::min(mn.x, v.position.x), std::min(mn.y, v.position.y), std::min(mn.z, v.position.z)};
    mx = {std::max(mx.x, v.position.x), std::max(mx.y, v.position.y), std::max(mx.z, v.position.z)};
  }
}

uint32_t MeshBuilder::AddVertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
  data_.vertices.push_back({p, n, uv});
  return uint32_t(data_.vertices.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  assert(a < data_.vertices.size() && b < data_.vertices.size() && c < data_.vertices.size() &&
         "add the vertices before the triangle that uses them");
  data_.indices.insert(data_.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void MeshBuilder::AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  // The normal comes from a, b and c alone, so d has to lie in their plane.
  Vec3 n = Cross(b - a, c - a).Normalized();
  uint32_t i = AddVertex(a, n, {0, 0});
  AddVertex(b, n, {1, 0});
  AddVertex(c, n, {1, 1});
  AddVertex(d, n, {0, 1});
  AddQuad(i, i + 1, i + 2, i + 3);
}

void MeshBuilder::AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 n = Cross(b - a, c - a).Normalized();
  uint32_t i = AddVertex(a, n, {0, 0});
  AddVertex(b, n, {1, 0});
  AddVertex(c, n, {0, 1});
  AddTriangle(i, i + 1, i + 2);
}

void MeshBuilder::Append(const MeshData& other, const Mat4& t) {
  // Taken before the copy: index 2 of a mesh appended after 10 vertices becomes 12.
  uint32_t base = uint32_t(data_.vertices.size());
  for (const MeshVertex& v : other.vertices)
    data_.vertices.push_back({t.TransformPoint(v.position), t.TransformVector(v.normal).Normalized(), v.uv});
  for (uint32_t i : other.indices) data_.indices.push_back(base + i);
}

void MeshBuilder::Lathe(const std::vector<Vec2>& profile, int segments) {
  assert(profile.size() >= 2 && segments >= 3 && "a lathe needs two profile points and three segments");
  const size_t n = profile.size();
  auto same = [&](size_t i, size_t j) { return (profile[i] - profile[j]).Length() < 1e-6f; };
  auto segNormal = [&](size_t i) {  // outward normal of the segment i -> i+1, in (r, y)
    Vec2 d = profile[i + 1] - profile[i];
    float l = d.Length();
    // A profile running upwards faces away from the axis: from (1, 0) to (1, 2), d is (0, 2) and
    // the normal (1, 0). Running downwards gives (-1, 0), which is how inner walls face inwards.
    return l > 0 ? Vec2{d.y / l, -d.x / l} : Vec2{};
  };
  std::vector<Vec2> normals(n);
  for (size_t i = 0; i < n; ++i) {
    // Averages the segments on both sides of the point. Of two equal points in a row, the first
    // sees just the segment before and the second just the one after, which makes the crease.
    Vec2 acc;
    if (i > 0 && !same(i - 1, i)) acc = acc + segNormal(i - 1);
    if (i + 1 < n && !same(i, i + 1)) acc = acc + segNormal(i);
    float l = acc.Length();
    normals[i] = l > 0 ? acc * (1.0f / l) : Vec2{0, 1};
  }
  // Total profile length gives the v texture coordinate.
  std::vector<float> v(n, 0.0f);
  for (size_t i = 1; i < n; ++i) v[i] = v[i - 1] + (profile[i] - profile[i - 1]).Length();
  float total = v[n - 1] > 0 ? v[n - 1] : 1.0f;

  uint32_t base = uint32_t(data_.vertices.size());
  // One column more than segments: the last repeats the first position with u = 1, so the texture
  // doesn't run backwards across the seam.
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * float(s) / float(segments);
    float c = std::cos(a), sn = std::sin(a);
    for (size_t i = 0; i < n; ++i) {
      const Vec2& p = profile[i];
      AddVertex({p.x * c, p.y, p.x * sn}, {normals[i].x * c, normals[i].y, normals[i].x * sn},
                {float(s) / float(segments), v[i] / total});
    }
  }
  for (int s = 0; s < segments; ++s)
    for (size_t i = 0; i + 1 < n; ++i) {
      if (same(i, i + 1)) continue;
      // a and b are the same profile point on neighbouring columns, n vertices apart.
      uint32_t a = base + uint32_t(s * n + i), b = base + uint32_t((s + 1) * n + i);
      // A point on the axis is shared by every segment: its quads shrink to triangles.
      if (profile[i + 1].x > 1e-6f) AddTriangle(a, a + 1, b + 1);
      if (profile[i].x > 1e-6f) AddTriangle(a, b + 1, b);
    }
}

void MeshBuilder::Disc(float radius, float y, int segments, bool up) {
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  uint32_t centre = AddVertex({0, y, 0}, n, {0.5f, 0.5f});
  // Uses the same angles as Lathe, so a cap with equal radius and segments meets the wall exactly.
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * float(s) / float(segments);
    AddVertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = centre + 1 + uint32_t(s);
    if (up) AddTriangle(centre, a + 1, a); else AddTriangle(centre, a, a + 1);
  }
}

void MeshBuilder::RecomputeNormals() {
  for (MeshVertex& v : data_.vertices) v.normal = {};
  for (size_t i = 0; i + 2 < data_.indices.size(); i += 3) {
    MeshVertex& a = data_.vertices[data_.indices[i]];
    MeshVertex& b = data_.vertices[data_.indices[i + 1]];
    MeshVertex& c = data_.vertices[data_.indices[i + 2]];
    // Left unnormalised: its length is twice the triangle's area, so large faces weigh more. Only
    // triangles sharing a vertex index are smoothed together.
    Vec3 n = Cross(b.position - a.position, c.position - a.position);  // area-weighted
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (MeshVertex& v : data_.vertices) v.normal = v.normal.Normalized();
}

}  // namespace plk::gfx
