#pragma once
#include "game/SaveData.h"

// The accessor every part uses for the live save record and for saving it.
class pd {
 public:
  inline static SaveData* saveData = nullptr;  // held by the controller; null until loaded
  static void save() {}
  static void Setup() {}
};
