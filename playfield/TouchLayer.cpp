#include "playfield/TouchLayer.h"

#include "common/CoreApi.h"
#include "common/CoreTuning.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/ui/TouchSurface.h"
#include "playfield/ExtraBallSign.h"
#include "playfield/World.h"

void TouchLayer::Toggle(bool on) { gameObject().SetActive(on); }

float TouchLayer::PointerX() const { return CoreTuning::PointerX(); }

void TouchLayer::Awake() {
  auto* surface = gameObject().GetComponent<plk::TouchSurface>();
  if (!surface) surface = gameObject().AddComponent<plk::TouchSurface>();
  surface->onPointerDown = [this](plk::Vec2) { Press(); };
  surface->onPointerUp = [this](plk::Vec2) { Release(); };
}

void TouchLayer::Press() {
  CoreApi* core = gv::core;
  if (!core) return;
  if (ExtraBallSign* sign = core->extraBallSign.Get()) {
    sign->Kill();
    core->extraBallSign.Reset();
  }
  startDown = PointerX();
  World* world = core->world.Get();
  if (!world) {
    startedRotation = 0;
  } else {
    startedRotation = world->gameObject().localEulerAngles().z;
    if (startedRotation > kWrapAbove) startedRotation -= 360.0f;
  }
  isDown = true;
  if (world && core->StartScreenShown()) core->StartScreenClosed();
}

void TouchLayer::Update() {
  if (!isDown || gv::levelTransition) return;
  float limit = CoreTuning::Get().rotation_max;
  float angle = startedRotation + kDegreesPerUnit * (startDown - PointerX());
  if (angle > limit) angle = limit;
  if (angle < -limit) angle = -limit;
  CoreApi* core = gv::core;
  World* world = core ? core->world.Get() : nullptr;
  if (!world) return;
  plk::GameObject& stage = world->gameObject();
  plk::Vec3 e = stage.localEulerAngles();
  stage.SetLocalEulerAngles({e.x, e.y, angle});
}
