#pragma once
#include <cstdint>

#include "game/Core.h"
#include "game/gv.h"
#include "game/pd.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

// The debug level picker.
class DebugMenu : public plk::Component {
 public:
  void Close() {
    if (gv::core && gv::core->debugActive) gameObject().SetActive(false);
  }
  void LoadLevel(int32_t id, bool isBoss) {
    if (gv::core) gv::core->DebugLoad(id, isBoss);
  }
  // Every skin owned; saved with the next save.
  void UnlockAllBalls() {
    if (!pd::saveData) return;
    for (auto* list : {&pd::saveData->basicBalls, &pd::saveData->fancyBalls, &pd::saveData->keyBalls,
                       &pd::saveData->rewardBalls})
      *list = plk::List<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1};  // new lists, as a collection initializer
  }
};
