#include "playfield/CamShakeSimple.h"

#include <algorithm>
#include <cstdint>

#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"

namespace {
plk::Handle<CamShakeSimple> gCurrent;
plk::Handle<plk::Image> gFlash;

// The punch draws from its own sequence, so a big moment leaves the game's seeded draws as they were.
constexpr uint32_t kNoiseSeed = 0x2545F491u;
float PunchNoise(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return float(state >> 8) / float(1u << 23) - 1;  // -1..1
}
}  // namespace

void CamShakeSimple::BigMoment(float strength) {
  CamShakeSimple* s = gCurrent.Get();
  if (!s || !s->mainCamera) return;
  strength = std::clamp(strength, 0.0f, 1.0f);
  if (s->punch_ * s->strength_ > strength) return;
  s->punch_ = 1;
  s->strength_ = strength;
  s->noise_ = kNoiseSeed;  // every punch shakes the same way, whatever came before
}

void CamShakeSimple::SetFlash(plk::Image* image) {
  gFlash = image;
}

// The punch eases out with the square of what is left, so it hits at once and settles softly.
void CamShakeSimple::Update() {
  if (punch_ <= 0) return;
  punch_ = std::max(0.0f, punch_ - plk::Time::deltaTime() / kPunchTime);
  const float left = punch_ * punch_ * strength_;
  if (mainCamera) {
    const float reach = kPunchReach * left;
    mainCamera->SetPosition(originalCameraPosition + plk::Vec3{reach * PunchNoise(noise_), reach * PunchNoise(noise_), 0});
  }
  if (plk::Image* flash = gFlash.Get()) {
    flash->color.a = kFlashAlpha * left;
    flash->gameObject().SetActive(left > 0);
  }
}

void CamShakeSimple::Setup(plk::GameObject* camera) {
  mainCamera = camera;
  if (camera) originalCameraPosition = camera->position();
  gCurrent = this;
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
