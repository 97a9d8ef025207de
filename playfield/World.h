#pragma once
#include <string>

#include "platform/Component.h"

// The component on every stage's root object.
class World : public plk::Component {
 public:
  bool isBoss = false;
  std::string resourcePath;  // the path the stage was created from
};
