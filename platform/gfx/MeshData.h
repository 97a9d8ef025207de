#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace plk::gfx {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// Triangles in game space (y up, z forward, left-handed). Faces are drawn from both sides, so
// winding only matters to content that reads it (physics mesh colliders).
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  // The surface of a solid, counter-clockwise seen from outside: from outside, each back face is
  // hidden behind a front one, so the renderer may cull them.
  bool closed = false;

  size_t TriangleCount() const { return indices.size() / 3; }
  // Axis-aligned bounds of the vertices; both zero for an empty mesh.
  void Bounds(Vec3& min, Vec3& max) const;
};

// Small builder for content-generated meshes.
class MeshBuilder {
 public:
  uint32_t AddVertex(const Vec3& position, const Vec3& normal, const Vec2& uv = {});
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // a-b-c-d counter-clockwise seen from the side the normal faces.
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // A flat quad with its own four vertices and the face normal.
  void AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
  void AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  // Copies another mesh in, moved by `transform` (normals follow the rotation).
  void Append(const MeshData& other, const Mat4& transform = Mat4{});
  // Surface of revolution about the y axis. Each profile point is (radius, height); a point given
  // twice in a row makes a crease there instead of a smooth normal.
  void Lathe(const std::vector<Vec2>& profile, int segments);
  // Fills the disc at height y with radius r (a cap for lathes), facing up or down.
  void Disc(float radius, float y, int segments, bool facingUp);
  void RecomputeNormals();  // smooth normals from the triangles, for hand-built shapes

  const MeshData& Data() const { return data_; }
  MeshData Take() { return std::move(data_); }

 private:
  MeshData data_;
};

}  // namespace plk::gfx
