#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

// The ball collection screen.
class BallMenu : public plk::Component {
 public:
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
  void TryCoins(const std::string& category) { (void)category; }  // "basic" or "fancy"
  void GiveReward() {}  // the ball-menu ad was watched
  void UpdateCoins() {}
};
