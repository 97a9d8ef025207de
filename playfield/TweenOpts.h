#pragma once
#include "platform/Tween.h"

// Short forms of the tween options the play field's effects use.
namespace tweenopts {
inline plk::TweenOptions Eased(plk::Ease ease, double delay = 0) {
  plk::TweenOptions o;
  o.ease = ease;
  o.delay = delay;
  return o;
}
inline plk::TweenOptions PingPong(int loops, plk::Ease ease = plk::Ease::Linear) {
  plk::TweenOptions o;
  o.ease = ease;
  o.pingPong = loops;
  return o;
}
}  // namespace tweenopts
