#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The level-complete screen.
class LevelComplete : public plk::Component {
 public:
  int continuedKey = 0;  // times the coin step was passed, for tests
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
  void ContinueKey() { ++continuedKey; }
};
