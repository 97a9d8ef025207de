#pragma once
#include "platform/Component.h"
#include "platform/gfx/Camera.h"

namespace plk {

// The scene's viewpoint, at its object's pose. The window's aspect sets the horizontal view.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float lensShiftY = 0;    // of the half height: the picture moves up by it, the view stays square
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.12f, 0.14f, 0.2f, 1};

  // The first enabled camera in an active object of the current scene (the one marked main wins);
  // null when there is none.
  static Camera* main();
  bool isMain = false;
  // Draws the world-space texts (TextMesh) of the scene; off, the frame leaves them out.
  bool drawsWorldTexts = true;

  // Set by the RenderSystem from the drawable size each frame; 9:16 until a window says otherwise.
  static inline float aspect = 540.0f / 960.0f;

  gfx::Camera ToGfx() const;
  // Screen pixels with the origin at the bottom-left (Input's space) for a world point, given the
  // screen size; false behind the camera.
  bool WorldToScreenPoint(const Vec3& world, Vec2 screenSize, Vec2& out) const;
  void ScreenPointToRay(Vec2 screen, Vec2 screenSize, Vec3& origin, Vec3& direction) const;
};

}  // namespace plk
