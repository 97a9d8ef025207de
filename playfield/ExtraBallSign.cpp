#include "playfield/ExtraBallSign.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "playfield/TweenOpts.h"

void ExtraBallSign::Show() {
  plk::Tween::Scale(&gameObject(), {0, 0, 0}, 0);
  plk::Tween::Scale(&gameObject(), {0.1f, 0.1f, 0.1f}, 0.3, TweenOpts::Eased(plk::Ease::OutBack));
}

void ExtraBallSign::Kill() {
  plk::Tween::Cancel(&gameObject());
  plk::Scene::Destroy(&gameObject());
}
