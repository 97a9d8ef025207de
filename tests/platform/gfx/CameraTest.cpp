/*
 * Checks the camera's projection from world to viewport and its inverse, a ray through a viewport
 * point. Viewport coordinates run from 0 to 1 with y growing downwards, so the centre is 0.5, 0.5.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Camera.h"

using namespace plk;
using namespace plk::gfx;

// Game space is left-handed with y up and z forward: +x must land right on screen and +y up.
TEST(Camera, GameSpaceProjectsWithTheRightHandedness) {
  Camera cam;
  cam.position = {0, 0, -5};
  struct Case { const char* label; Vec3 world; float x, y; };
  const Case cases[] = {
      {"straight ahead", {0, 0, 0}, 0.5f, 0.5f},
      {"to the right", {1, 0, 0}, 0.6f, 0.5f},
      {"above", {0, 1, 0}, 0.5f, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Vec2 v;
    ASSERT_TRUE(cam.WorldToViewport(c.world, 1.0f, v));
    // Values off centre only name the side to land on: 0.6 means anywhere right of the middle.
    if (c.x > 0.5f) EXPECT_GT(v.x, 0.5f); else EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    if (c.y < 0.5f) EXPECT_LT(v.y, 0.5f); else EXPECT_NEAR(v.y, 0.5f, 1e-5f);
  }
  Vec2 behind;
  EXPECT_FALSE(cam.WorldToViewport({0, 0, -10}, 1.0f, behind));
}

TEST(Camera, AViewportRayPassesThroughThePointItCameFrom) {
  Camera cam;
  cam.position = {0.3f, 1.2f, -2.5f};
  // Turned about all three axes, so a wrong rotation order or sign would show.
  cam.rotation = Quat::Euler(20, -10, 5);
  const Vec3 world{0.2f, -0.4f, 0.6f};
  const float aspect = 540.0f / 960.0f;
  Vec2 vp;
  ASSERT_TRUE(cam.WorldToViewport(world, aspect, vp));
  Vec3 o, d;
  cam.ViewportRay(vp, aspect, o, d);
  Vec3 toPoint = world - o;
  // The dot product of two unit vectors is 1 only when they point the same way.
  EXPECT_NEAR(Dot(toPoint.Normalized(), d), 1.0f, 1e-5f);
}
