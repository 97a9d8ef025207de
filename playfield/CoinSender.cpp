#include "playfield/CoinSender.h"

#include "game/Core.h"
#include "game/gv.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "playfield/TweenOpts.h"
#include "playfield/MeterManager.h"

void CoinSender::FireMe(plk::GameObject* startObj, plk::GameObject* endObj, bool randomX) {
  float r = plk::Random::Range(-1.0f, 1.0f);
  if (startObj) {
    plk::Vec3 s = startObj->position();
    gameObject().SetPosition({randomX ? s.x + r : s.x, s.y + 0.1f, s.z});
  }
  gameObject().SetLocalScale({0.0003f, 0.0003f, 0.0003f});
  if (endObj) plk::Tween::Move(&gameObject(), endObj->position(), kFlight, TweenOpts::Eased(plk::Ease::OutQuad));
  plk::Tween::Scale(&gameObject(), {0.0006f, 0.0006f, 0.0006f}, 0.3);
  Invoke("KillMe", kFlight, [this] { KillMe(); });
}

void CoinSender::KillMe() {
  if (gv::core && gv::core->meterManager) gv::core->meterManager->UpdateMeter(true);
  --gv::activeCoinSpam;
  plk::Scene::Destroy(&gameObject());
}
