#pragma once
#include <cmath>

#include "platform/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/RectTransform.h"

// Where pieces of the stage land on a 540x960 screen (pixels, origin bottom-left) from the play
// camera.
namespace on_screen {

inline constexpr plk::Vec2 kScreen{540, 960};

// The box round a camera-facing label: a line high and, in this round font, about 0.6 of a line
// wide per character. Empty (all zero) behind the camera.
inline plk::UiRect Label(const plk::GameObject& cameraObject, const plk::TextMesh& label) {
  const plk::Camera* camera = cameraObject.GetComponent<plk::Camera>();
  const plk::GameObject& o = label.gameObject();
  const float height = label.characterSize * o.lossyScale().y;
  const float width = height * 0.6f * static_cast<float>(label.text.size());
  const plk::Vec3 up = cameraObject.rotation() * plk::Vec3{0, height / 2, 0};
  const plk::Vec3 right = cameraObject.rotation() * plk::Vec3{width / 2, 0, 0};
  plk::Vec2 corners[2];
  if (!camera || !camera->WorldToScreenPoint(o.position() - up - right, kScreen, corners[0]) ||
      !camera->WorldToScreenPoint(o.position() + up + right, kScreen, corners[1]))
    return {};
  return plk::UiRect::Around(corners, 2);
}

// The square round a point of the stage, `radius` world units either way.
inline plk::UiRect Spot(const plk::GameObject& cameraObject, const plk::Vec3& at, float radius) {
  const plk::Camera* camera = cameraObject.GetComponent<plk::Camera>();
  const plk::Vec3 right = cameraObject.rotation() * plk::Vec3{radius, 0, 0};
  plk::Vec2 c, edge;
  if (!camera || !camera->WorldToScreenPoint(at, kScreen, c) || !camera->WorldToScreenPoint(at + right, kScreen, edge))
    return {};
  const float r = std::fabs(edge.x - c.x);
  return {c.x - r, c.y - r, c.x + r, c.y + r};
}

}  // namespace on_screen
