/*
 * Plays the entrance in OnEnable and restores full size in OnDisable. Both cancel a target's
 * running tween before setting its scale, so the old tween cannot overwrite it, and targets whose
 * handle gives null are skipped.
 */
#include "screens/PopIn.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "screens/ScreenKit.h"

void PopIn::OnEnable() {
  if (plk::Time::frameCount() == bornFrame_) return;
  if (sound) plk::Sfx::Play(plk::audio::SoundId::Whoosh, 0.6f);
  for (const plk::Handle<plk::GameObject>& h : targets) {
    plk::GameObject* o = h.Get();
    if (!o) continue;
    plk::Tween::Cancel(o);
    ScreenKit::SetScale(o, kFrom);
    plk::Tween::Scale(o, {1, 1, 1}, kSeconds, ScreenKit::Eased(plk::Ease::OutBack));
  }
}

void PopIn::OnDisable() {
  for (const plk::Handle<plk::GameObject>& h : targets)
    if (plk::GameObject* o = h.Get()) {
      plk::Tween::Cancel(o);
      ScreenKit::SetScale(o, 1);
    }
}
