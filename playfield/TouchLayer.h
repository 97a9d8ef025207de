#pragma once
#include "platform/Component.h"

// The full-screen, invisible layer that turns a sideways drag into the stage's tilt about z.
// Pointer x is measured in the canvas's 1080-wide reference space, so a drag of the same share
// of the screen gives the same tilt at every window size.
class TouchLayer : public plk::Component {
 public:
  static constexpr float kDegreesPerUnit = 0.4f;
  static constexpr float kWrapAbove = 300.0f;  // a z angle read above this is taken as negative
  static constexpr float kSteerDrag = 25.0f;   // reference units: a drag this long is steering, not a tap

  bool isDown = false;
  float startDown = 0;        // pointer x at the press, reference units (re-anchored by LevelReady)
  float startedRotation = 0;  // the stage's z angle at the press, degrees in (-60, 300]

  void Toggle(bool on);
  // The pointer's current x in the units of startDown.
  float PointerX() const;

  void Awake() override;  // listens to the TouchSurface on the same object, adding one if needed
  void Press();
  void Release() { isDown = false; }
  void Update() override;
  // A hidden layer gets no release, so a drag held when a popup hides it ends there.
  void OnDisable() override { isDown = false; }
};
