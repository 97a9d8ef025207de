#include "platform/gfx/Camera.h"

#include <cmath>

namespace plk::gfx {

Mat4 Camera::View() const {
  // Inverse of the camera's pose, then z negated so that GL's camera looks down -z.
  Mat4 v = Mat4::TRS(position, rotation, {1, 1, 1}).Inverse();
  for (int c = 0; c < 4; ++c) v.m[c * 4 + 2] = -v.m[c * 4 + 2];
  return v;
}

Mat4 Camera::Projection(float aspect) const {
  float f = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
  float n = nearClip, fa = farClip;
  Mat4 p;
  for (float& x : p.m) x = 0;
  p.m[0] = f / aspect;
  p.m[5] = f;
  p.m[9] = -shiftY;  // the view looks down -z, so this adds shiftY to every point's height on screen
  p.m[10] = (fa + n) / (n - fa);
  p.m[11] = -1;
  p.m[14] = 2 * fa * n / (n - fa);
  return p;
}

bool Camera::WorldToViewport(const Vec3& world, float aspect, Vec2& out) const {
  Mat4 vp = ViewProjection(aspect);
  const float* m = vp.m;
  float x = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
  float y = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
  float w = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
  // w is the distance in front of the camera along its forward axis. At or behind the camera plane
  // the divide would blow up or mirror the point, so out is left untouched.
  if (w <= 1e-6f) return false;
  out = {(x / w) * 0.5f + 0.5f, 0.5f - (y / w) * 0.5f};
  return true;
}

void Camera::ViewportRay(Vec2 vp, float aspect, Vec3& origin, Vec3& direction) const {
  float t = std::tan(fovY * kDeg2Rad * 0.5f);
  Vec3 local{(vp.x * 2 - 1) * t * aspect, (1 - vp.y * 2 - shiftY) * t, 1};
  origin = position;
  direction = (rotation * local).Normalized();
}

}  // namespace plk::gfx
