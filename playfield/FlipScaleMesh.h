#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
}

// Keeps a sign readable from the camera's side: mirrored in z (and x with scaleX) while the
// camera is behind its forward face, restored when the camera is in front again.
class FlipScaleMesh : public plk::Component {
 public:
  bool scaleX = false;
  plk::GameObject* activeCamera = nullptr;  // the main camera, looked up every frame
  bool isScale = false;                     // currently mirrored
  plk::Vec3 forward;
  plk::Vec3 camPosToThis;
  float dotProd = 0;

  void Update() override;
  float GetDotProd();
};
