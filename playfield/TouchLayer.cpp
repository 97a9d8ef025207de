/*
 * Turns a held drag into the stage's z angle. Press stores the pointer's x and the stage's angle,
 * and Update works the angle out afresh from those two each frame until Release, so no error
 * builds up and a still pointer holds the tilt.
 */
#include "playfield/TouchLayer.h"

#include <cmath>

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
  // First: closing the start screen takes back its hand's lean, so the press starts level.
  if (world && core->StartScreenShown()) core->StartScreenClosed();
  if (!world) {
    startedRotation = 0;
  } else {
    startedRotation = world->gameObject().localEulerAngles().z;
    // A reading of 350 becomes -10; left as 350, it would be clamped to the positive limit at
    // once.
    if (startedRotation > kWrapAbove) startedRotation -= 360.0f;
  }
  isDown = true;
}

void TouchLayer::Update() {
  if (!isDown || gv::levelTransition) return;
  float limit = CoreTuning::Get().rotation_max;
  const float drag = startDown - PointerX();
  if (std::fabs(drag) >= kSteerDrag) gv::LearnSteer();
  // Dragging left raises the angle: from a press at 500 to 450 the drag is 50, which adds 20
  // degrees before the clamp.
  float angle = startedRotation + kDegreesPerUnit * drag;
  if (angle > limit) angle = limit;
  if (angle < -limit) angle = -limit;
  CoreApi* core = gv::core;
  World* world = core ? core->world.Get() : nullptr;
  if (!world) return;
  plk::GameObject& stage = world->gameObject();
  plk::Vec3 e = stage.localEulerAngles();
  stage.SetLocalEulerAngles({e.x, e.y, angle});
}
