#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

// A short camera shake: the camera wanders by small random steps for 0.1 s, then returns to rest.
class CamShakeSimple : public plk::Component {
 public:
  plk::Vec3 originalCameraPosition{};
  float shakeAmt = 0;
  plk::GameObject* mainCamera = nullptr;
  // Given by the controller at start-up: the camera and its rest position.
  void Setup(plk::GameObject* camera);
  void Shake() { StartShake(); }
  void StartShake();
  void CameraShake();
  void StopShaking();
};
