#include "playfield/LockZone.h"

#include "game/Core.h"
#include "game/gv.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "playfield/Ball.h"

void LockZone::FeedBall(Ball* ball) {
  if (hasExploded || !ball) return;
  ball->lost = true;
  ball->gameObject().SetActive(false);
  spawningBalls.emplace_back(ball);
  if (--lockCurrentLeft <= 0) ExplodeMe();
  if (Core* core = gv::core) {
    core->CancelInvoke("LostBall");
    core->Invoke("LostBall", 1.0, [core] { core->LostBall(); });
  }
}

void LockZone::ExplodeMe() {
  hasExploded = true;
  if (Core* core = gv::core) core->CancelInvoke("LostBall");
  for (size_t i = 0; i < spawningBalls.size() && i < 100; ++i) {
    Ball* b = spawningBalls[i].Get();
    if (!b) continue;
    b->lost = false;
    b->Invoke("SplodeMe", plk::Random::Range(0.0f, 0.3f), [b] { b->SplodeMe(); });
  }
  gameObject().SetActive(false);
}
