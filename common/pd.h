#pragma once
#include <memory>

#include "common/SaveData.h"

// The player data accessor: every part reads and changes the one live record through
// pd::saveData and asks for it to be written with pd::save().
class pd {
 public:
  // The live record, set by DataManager::Load at start-up and kept until the process ends.
  static inline std::unique_ptr<SaveData> saveData;

  static void save();
  static void Setup() {}
};
