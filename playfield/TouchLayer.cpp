#include "playfield/TouchLayer.h"

#include <algorithm>

#include "game/Core.h"
#include "game/gv.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/TouchSurface.h"
#include "playfield/ExtraBallSign.h"
#include "playfield/FieldLinks.h"
#include "playfield/World.h"
#include "remoteconfig/FBRef.h"
#include "screens/StartScreen.h"

namespace {
constexpr float kReferenceWidth = 1080.0f;  // used when the layer sits under no canvas

float RotationMax() {
  static const FBRef defaults;
  return (gv::tuning ? *gv::tuning : defaults).rotation_max;
}
}  // namespace

void TouchLayer::Toggle(bool on) { gameObject().SetActive(on); }

float TouchLayer::PointerX() const {
  plk::Vec2 screen = plk::Input::mousePosition();
  if (const auto* canvas = gameObject().GetComponentInParent<plk::Canvas>()) return canvas->ScreenToCanvas(screen).x;
  int width = std::max(1, plk::Input::screenWidth());
  return screen.x * kReferenceWidth / static_cast<float>(width);
}

void TouchLayer::Awake() {
  auto* surface = gameObject().GetComponent<plk::TouchSurface>();
  if (!surface) return;
  surface->onPointerDown = [this](plk::Vec2) { Press(); };
  surface->onPointerUp = [this](plk::Vec2) { Release(); };
}

void TouchLayer::Press() {
  Core* core = gv::core;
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
  if (world && core->startScreen && core->startScreen->gameObject().activeSelf() && FieldLinks::Get().startScreenClosed)
    FieldLinks::Get().startScreenClosed();
}

void TouchLayer::Update() {
  if (!isDown || gv::levelTransition) return;
  float limit = RotationMax();
  float angle = startedRotation + kDegreesPerUnit * (startDown - PointerX());
  if (angle > limit) angle = limit;
  if (angle < -limit) angle = -limit;
  Core* core = gv::core;
  World* world = core ? core->world.Get() : nullptr;
  if (!world) return;
  plk::GameObject& stage = world->gameObject();
  plk::Vec3 e = stage.localEulerAngles();
  stage.SetLocalEulerAngles({e.x, e.y, angle});
}
