#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

// The component on every stage's root object.
class World : public plk::Component {
 public:
  plk::Color levelBarColor{1, 1, 1, 1};
  plk::Color gradientTop{1, 1, 1, 1};
  plk::Color gradientBottom{1, 1, 1, 1};
  bool isBoss = false;
  std::string resourcePath;  // the path the stage was created from
};
