#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
}
class KeySlot;

// How many of the three chest keys the player holds, optionally popping the slots in one by one.
class KeyDisplay : public plk::Component {
 public:
  static constexpr double kPopInterval = 0.3;  // seconds between slots
  static constexpr double kPopSeconds = 0.5;
  static constexpr float kPopFrom = 3;  // scale a slot pops in from

  KeySlot* key0 = nullptr;
  KeySlot* key1 = nullptr;
  KeySlot* key2 = nullptr;
  std::vector<KeySlot*> keyList;
  int32_t keysShown = 0;

  void Awake() override { SetMe(); }
  void SetMe();
  // A count outside 0 to 3 shows all three filled.
  void SetKeys(int32_t amt, bool animateOn);
  void ShowKey();

  // Three key slots in a row on a screen, centred at `pos` (canvas units), each `slot` across.
  static KeyDisplay* Build(plk::GameObject* parent, plk::Vec2 pos, float slot);
};
