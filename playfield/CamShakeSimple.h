#pragma once
#include <cstdint>
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace plk { class Image; }

// A short camera shake: the camera wanders by small random steps for 0.1 s, then returns to rest.
// Big moments (a x100 split, a lock blast, a boss win) punch harder, with a white flash.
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

  // A decaying shake of the camera set up last and a flash of the screen's flash image; 0..1.
  // Does nothing before a camera is set up; a stronger moment overrides a weaker one under way.
  static void BigMoment(float strength = 1);
  // The full-screen white image the flash lights; kept as a handle, so a destroyed one is skipped.
  static void SetFlash(plk::Image* image);
  float punch() const { return punch_; }

  static constexpr float kPunchTime = 0.35f;   // s for the punch to die away
  static constexpr float kPunchReach = 0.07f;  // world units of camera travel at full strength
  static constexpr float kFlashAlpha = 0.5f;   // of the white at full strength

  void Update() override;

 private:
  float punch_ = 0;     // 1 at the moment, falling to 0 over kPunchTime
  float strength_ = 0;
  uint32_t noise_ = 0;  // the punch's own random sequence
};
