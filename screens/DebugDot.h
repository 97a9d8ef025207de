#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace plk {
class Image;
class Text;
}  // namespace plk

// One button of the debug level picker: the stage or boss it loads.
class DebugDot : public plk::Component {
 public:
  plk::Text* lvlTxt = nullptr;
  plk::Image* dotBkgd = nullptr;
  int32_t savedID = 0;
  bool savedBoss = false;

  // Labels the button with its number, red for a boss and blue for a stage.
  void SetDot(int32_t id, bool isBoss);
};
