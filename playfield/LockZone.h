#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

class Ball;

// A lock zone: swallows balls until it has lockAmt of them, then throws them back.
class LockZone : public plk::Component {
 public:
  int lockAmt = 2;
  int lockCurrentLeft = 0;
  std::vector<plk::Handle<Ball>> spawningBalls;
  bool hasExploded = false;
  void Start() override { lockCurrentLeft = lockAmt; }
  void FeedBall(Ball* ball);
  void ExplodeMe();
};
