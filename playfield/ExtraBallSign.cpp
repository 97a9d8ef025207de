#include "playfield/ExtraBallSign.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

void ExtraBallSign::Show() {
  plk::GameObject* o = &gameObject();
  plk::Tween::Scale(o, {0, 0, 0}, 0);
  plk::Tween::Scale(o, {0.1f, 0.1f, 0.1f}, 0.3, {.ease = plk::Ease::OutBack});
}

void ExtraBallSign::Kill() {
  plk::Tween::Cancel(&gameObject());
  plk::Scene::Destroy(&gameObject());
}
