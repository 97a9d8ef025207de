#include "playfield/TextSpam.h"

#include "game/Core.h"
#include "game/Util.h"
#include "game/gv.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/render/TextMesh.h"
#include "playfield/Ball.h"
#include "playfield/TweenOpts.h"
#include "playfield/World.h"

void TextSpam::FireMe(Ball* ball) {
  plk::GameObject& self = gameObject();
  counted_ = true;
  const bool boss = gv::core && gv::core->world && gv::core->world->isBoss;
  const plk::Vec3 at = ball ? ball->gameObject().position() : self.position();
  plk::Tween::Move(&self, {at.x, boss ? kBossHeight : kHeight, at.z}, 0);
  plk::Tween::MoveAxis(&self, 2, at.z + 0.2f, 0.9, TweenOpts::Eased(plk::Ease::OutQuad));
  if (textRef) {
    textRef->text = "+1";
    textRef->color = Util::GetColor("FFFFFF", 1);
    plk::TextMesh* text = textRef;
    plk::TweenOptions fade;
    fade.delay = 0.7;
    plk::Tween::Value(
        &self, 1, 0, 0.2,
        [text](float a) {
          text->color = Util::GetColor("FFFFFF", a);
          text->outlineColor.a = a;
        },
        fade);
    // A pop on top of the rise, on the text's own object so the move stays free.
    plk::GameObject* pop = &textRef->gameObject();
    plk::Tween::Scale(pop, {0.4f, 0.4f, 0.4f}, 0);
    plk::Tween::Scale(pop, {1, 1, 1}, 0.25, TweenOpts::Eased(plk::Ease::OutBack));
  }
  Invoke("KillMe", kLife, [this] { KillMe(); });
}

void TextSpam::KillMe() {
  ReleaseSlot();
  plk::Scene::Destroy(&gameObject());
}

// A text destroyed early (its stage cleared, a scene load) still gives its slot back, once.
void TextSpam::OnDestroy() {
  ReleaseSlot();
}

void TextSpam::ReleaseSlot() {
  if (!counted_) return;
  counted_ = false;
  gv::activeTextSpam -= 1;
}

plk::GameObject* TextSpam::Create(plk::GameObject* parent) {
  plk::Scene* scene = plk::Scene::Current();
  if (!scene) return nullptr;
  plk::GameObject* root = scene->CreateObject("textSpam", parent);
  TextSpam* t = root->AddComponent<TextSpam>();
  plk::GameObject* label = scene->CreateObject("Text", root);
  t->textRef = label->AddComponent<plk::TextMesh>("+1", 0.16f);
  t->textRef->outlineColor = {0.1f, 0.05f, 0.25f, 1};
  t->textRef->outlineWidth = 0.16f;
  t->textRef->characterSpacing = 2;
  t->textRef->faceCamera = true;
  return root;
}
