/*
 * Jitters the camera on a repeating timer, then returns it to the position stored by Setup, which
 * must therefore run first, with the camera at rest.
 */
#include "playfield/CamShakeSimple.h"

#include "platform/Random.h"

void CamShakeSimple::Setup(plk::GameObject* camera) {
  mainCamera = camera;
  if (camera) originalCameraPosition = camera->position();
}

// A second start while shaking adds a second stepper; the first stop ends both.
void CamShakeSimple::StartShake() {
  shakeAmt = 0.1f;
  CameraShake();
  InvokeRepeating("CameraShake", 0.01, 0.01, [this] { CameraShake(); });
  Invoke("StopShaking", 0.1, [this] { StopShaking(); });
}

void CamShakeSimple::CameraShake() {
  if (shakeAmt <= 0 || !mainCamera) return;
  // Steps add up from the current position, so only the reset in StopShaking removes the drift.
  float dy = plk::Random::Range(-0.01f, 0.01f);
  float dx = plk::Random::Range(-0.01f, 0.01f);
  mainCamera->SetPosition(mainCamera->position() + plk::Vec3{dx, dy, 0});
}

void CamShakeSimple::StopShaking() {
  CancelInvoke("CameraShake");
  if (mainCamera) mainCamera->SetPosition(originalCameraPosition);
}
