/*
 * Plays a short praise sequence: a random word in a random colour swings in and later drops away
 * while the bursts fire in turn. Show schedules one PlayBlaster call per burst, and these calls
 * share blasterLoc to know whose turn it is. Close only hides the object, and no tween here calls
 * it, so the caller decides when the banner ends.
 */
#include "screens/NiceJobAward.h"

#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/UiBurst.h"
#include "common/Util.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Text.h"

namespace K = ScreenKit;

void NiceJobAward::Show() {
  blasterLoc = 0;
  gameObject().SetActive(true);
  for (size_t i = 0; i < blaster.size(); ++i)
    Invoke("PlayBlaster", kBlasterGap * static_cast<double>(i), [this] { PlayBlaster(); });
  if (!amazingTxt) return;
  // One index picks from both lists, so wowKeys and wowStr must keep the same length and order.
  // The colour is drawn separately, so any word can come in any colour.
  const auto word = static_cast<size_t>(plk::Random::Range(0, static_cast<int>(wowStr.size())));
  K::Keyed(amazingTxt, wowKeys[word], wowStr[word]);
  amazingTxt->color =
      Util::GetColor(wowColors[static_cast<size_t>(plk::Random::Range(0, static_cast<int>(wowColors.size())))], 1);
  plk::GameObject* t = &amazingTxt->gameObject();
  // Tweens left from an earlier showing would fight the starting pose set below.
  plk::Tween::Cancel(t);
  t->SetLocalEulerAngles({0, 0, 180});
  K::SetLocalY(t, -1034);
  K::SetScale(t, 0);
  const plk::TweenOptions in = K::Eased(plk::Ease::OutBack, 0.2);
  plk::Tween::RotateLocal(t, {0, 0, 0}, 1, in);
  plk::Tween::MoveLocalAxis(t, 1, -388, 1, in);
  plk::Tween::Scale(t, {1, 1, 1}, 1, in);
  // Entry runs from 0.2 to 1.2 seconds, the word rests until 1.8, then falls for half a second and
  // is down at 2.3.
  plk::Tween::MoveLocalAxis(t, 1, -1915, 0.5, K::Eased(plk::Ease::InQuad, 1.8));
}

void NiceJobAward::Close() { gameObject().SetActive(false); }

void NiceJobAward::PlayBlaster() {
  if (blasterLoc >= 0 && static_cast<size_t>(blasterLoc) < blaster.size() && blaster[static_cast<size_t>(blasterLoc)])
    blaster[static_cast<size_t>(blasterLoc)]->Play();
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
  // For three bursts the last argument climbs through 1.0, 1.12 and 1.24.
  plk::Sfx::Play(plk::audio::SoundId::Sparkle, 0.6f, 1.0f + 0.12f * static_cast<float>(blasterLoc));
  blasterLoc += 1;
}

NiceJobAward* NiceJobAward::Build(plk::GameObject* canvas) {
  plk::GameObject* root = UiBuilder::Stretched("NiceJobAward", canvas);
  root->SetActive(false);
  NiceJobAward* a = root->AddComponent<NiceJobAward>();
  const plk::Vec2 spots[] = {{-300, -250}, {300, -320}, {0, -420}};
  const plk::Color tints[] = {K::kPink, K::kGold, {0.38f, 1, 0.08f, 1}};
  for (int i = 0; i < 3; ++i)
    a->blaster.push_back(UiBurst::Build("Blaster", root, spots[i],
                                        {.icon = "", .color = tints[i], .size = 34, .distance = 330, .lifetime = 0.8f, .count = 18}));
  a->amazingTxt = K::Title("AmazingTxt", root, {0, -1034}, "NICE!", 170);
  return a;
}
