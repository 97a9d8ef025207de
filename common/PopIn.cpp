/*
 * Scales the targets up when their object is shown and leaves them at full size when it is hidden.
 */
#include "common/PopIn.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "common/ScreenKit.h"

void PopIn::OnEnable() {
  if (plk::Time::frameCount() == bornFrame_) return;
  if (sound) plk::Sfx::Play(plk::audio::SoundId::Whoosh, 0.6f);
  for (const plk::Handle<plk::GameObject>& h : targets) {
    plk::GameObject* o = h.Get();
    if (!o) continue;
    // A tween left from an earlier showing would fight the new one over the scale.
    plk::Tween::Cancel(o);
    ScreenKit::SetScale(o, from);
    plk::TweenOptions opt = ScreenKit::Eased(plk::Ease::OutBack);
    opt.unscaled = true;  // the question over a full-screen ad springs in too
    plk::Tween::Scale(o, {1, 1, 1}, kSeconds, opt);
  }
}

void PopIn::OnButton(plk::GameObject* button) {
  if (!button) return;
  PopIn* p = button->AddComponent<PopIn>();
  p->targets = {button};
  p->from = kButtonFrom;
  p->sound = false;
}

void PopIn::OnDisable() {
  for (const plk::Handle<plk::GameObject>& h : targets)
    if (plk::GameObject* o = h.Get()) {
      // Cancelled first, as a running tween would overwrite the restored size.
      plk::Tween::Cancel(o);
      ScreenKit::SetScale(o, 1);
    }
}
