#pragma once
#include "platform/Tween.h"

// Short forms of the tween options the play field uses most.
namespace TweenOpts {
inline plk::TweenOptions Eased(plk::Ease ease) {
  plk::TweenOptions o;
  o.ease = ease;
  return o;
}
inline plk::TweenOptions PingPong(int loops, plk::Ease ease = plk::Ease::Linear) {
  plk::TweenOptions o;
  o.pingPong = loops;
  o.ease = ease;
  return o;
}
}  // namespace TweenOpts
