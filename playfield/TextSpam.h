#pragma once
#include "platform/Component.h"

class Ball;

// A floating "+1" over a scored ball; it lowers the live count when it dies.
class TextSpam : public plk::Component {
 public:
  static constexpr double kLife = 0.9;  // s
  void FireMe(Ball* ball);
  void KillMe();
};
