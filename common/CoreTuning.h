#pragma once
#include "common/gv.h"
#include "platform/ui/Input.h"
#include "common/FBRef.h"

// What the controller's flow reads from outside: the tuning in force (the defaults before the
// first set-up) and the pointer's x in the canvas's 1080-wide reference space.
namespace CoreTuning {
inline const FBRef& Get() {
  static const FBRef defaults;
  return gv::tuning ? *gv::tuning : defaults;
}
inline float PointerX() {
  int w = plk::Input::screenWidth();
  return w > 0 ? plk::Input::mousePosition().x * 1080.0f / static_cast<float>(w) : 0.0f;
}
}  // namespace CoreTuning
