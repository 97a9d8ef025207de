#pragma once
#include "platform/Math.h"

namespace plk::gfx {

// A perspective camera in game space (y up, z forward, left-handed); it looks along its +z.
struct Camera {
  Vec3 position{0, 0, -10};
  Quat rotation;
  float fovY = 60;        // vertical field of view, degrees
  float shiftY = 0;       // lens shift: the image moves up by this much of the half height
  float nearClip = 0.3f;
  float farClip = 1000;
  Color background{0.12f, 0.14f, 0.2f, 1};  // clear colour behind everything

  // World to camera, then to GL clip space (the handedness flip happens here).
  Mat4 View() const;
  Mat4 Projection(float aspect) const;
  Mat4 ViewProjection(float aspect) const { return Projection(aspect) * View(); }
  // Where a world point lands on screen, in 0..1 with (0, 0) at the top-left; false behind the camera.
  bool WorldToViewport(const Vec3& world, float aspect, Vec2& out) const;
  // A ray through a viewport point (0..1, top-left origin), for picking and drags.
  void ViewportRay(Vec2 viewport, float aspect, Vec3& origin, Vec3& direction) const;
};

}  // namespace plk::gfx
