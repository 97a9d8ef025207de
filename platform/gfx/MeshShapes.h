#pragma once
#include "platform/gfx/MeshData.h"

// Ready-made shapes, centred on the origin unless noted. Sizes in game units.
namespace plk::gfx::MeshShapes {

MeshData Sphere(float diameter = 1.0f, int segments = 24, int rings = 16);
MeshData Box(const Vec3& size = {1, 1, 1});
// Axis along y.
MeshData Cylinder(float diameter = 1.0f, float height = 1.0f, int segments = 24);
// An open cone frustum about y, wide at the top: the goal funnel. `wall` is its thickness.
MeshData Funnel(float topRadius, float bottomRadius, float height, float wall = 0.01f, int segments = 32);
// A shallow round tray of `depth` below its rim at y = 0, with a lip: the completion dish.
MeshData Dish(float radius, float depth, int segments = 32);
// A deep round bowl with a rounded bottom, rim at y = height, base at y = 0.
MeshData Bowl(float radius, float height, float wall = 0.02f, int segments = 32);
// A wedge: floor of width (x) by length (z), rising to `height` at the far (+z) end.
MeshData Ramp(float width, float length, float height);
// A box with rounded edges and corners of `radius`.
MeshData RoundedBlock(const Vec3& size, float radius, int cornerSegments = 4);
// A flat quad in the xy plane facing -z (towards a camera at the front), 1 x 1.
MeshData Quad();

}  // namespace plk::gfx::MeshShapes
