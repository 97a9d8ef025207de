#pragma once
#include "platform/Component.h"

// The background behind the stages; its colours follow the stage in play.
class BkgdManager : public plk::Component {
 public:
  int scrolls = 0;  // scrolls asked for, for tests
  void ScrollBkgd() { ++scrolls; }
  void ResetMe() {}
};
