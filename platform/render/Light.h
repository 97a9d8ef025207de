#pragma once
#include "platform/Component.h"
#include "platform/gfx/DrawList.h"

namespace plk {

// Optional lighting for the scene: the first active Light's settings replace the default rig.
// The key light travels along the object's +z unless `useObjectDirection` is off.
class Light : public Component {
 public:
  gfx::Lighting settings;
  bool useObjectDirection = false;
};

}  // namespace plk
