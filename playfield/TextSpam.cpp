#include "playfield/TextSpam.h"

#include "game/Core.h"
#include "game/gv.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "playfield/TweenOpts.h"
#include "playfield/Ball.h"
#include "playfield/World.h"

void TextSpam::FireMe(Ball* ball) {
  if (ball) {
    plk::Vec3 p = ball->gameObject().position();
    bool boss = gv::core && gv::core->world && gv::core->world->isBoss;
    gameObject().SetPosition({p.x, boss ? -2.142f : -1.0f, p.z});
    plk::Tween::MoveAxis(&gameObject(), 2, p.z + 0.2f, kLife, TweenOpts::Eased(plk::Ease::OutQuad));
  }
  Invoke("KillMe", kLife, [this] { KillMe(); });
}

void TextSpam::KillMe() {
  --gv::activeTextSpam;
  plk::Scene::Destroy(&gameObject());
}
