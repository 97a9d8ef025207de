#pragma once
#include <cstdint>

#include "game/CoreTuning.h"
#include "game/pd.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

// The level-complete screen.
class LevelComplete : public plk::Component {
 public:
  int32_t totalCollected = 0;  // coins paid on this screen
  int continuedKey = 0;        // times the coin step was passed, for tests
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
  void ContinueKey() { ++continuedKey; }
  // The doubled-coins ad was watched: the level's coins twice more; the caller continues.
  void TriggerDoubleXP() {
    const int32_t coins = 3 * CoreTuning::Get().bowl_segment_value;
    for (int i = 0; i < 2; ++i) {
      if (pd::saveData) pd::saveData->gold += coins;
      totalCollected += coins;
    }
  }
};
