#pragma once
#include "platform/Component.h"

namespace plk {
class GameObject;
}

// One coin flying from a screen object to another; it lowers the live count when it lands.
class CoinSender : public plk::Component {
 public:
  static constexpr double kFlight = 0.9;  // s
  void FireMe(plk::GameObject* startObj, plk::GameObject* endObj, bool randomX);
  void KillMe();
};
