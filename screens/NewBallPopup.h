#pragma once
#include "game/pd.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

// The popup that shows the skin just won in the chest room.
class NewBallPopup : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
  // The special-ball ad was watched.
  void GotReward() {
    if (pd::saveData) pd::saveData->isPremiumBall = 1;
    Close();
  }
};
