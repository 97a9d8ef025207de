/*
 * Shows one word of praise: BeginMe picks the word and a random colour, then Pulse starts the pop,
 * the rise and the fade and schedules the hiding. The word's index lives in gv::coolCount, so
 * successive pops, even from different objects, step through the table in turn.
 */
#include "playfield/LockCool.h"

#include "common/TweenOpts.h"
#include "common/Util.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/render/TextMesh.h"

void LockCool::BeginMe() {
  gameObject().SetActive(true);
  if (lockTxt) {
    lockTxt->text = wowStr[static_cast<size_t>(gv::coolCount)];
    // When the link is set, it gets the text with the word's key after the default word is in
    // place.
    if (gv::links.localizeText) gv::links.localizeText(lockTxt, wowKeys[static_cast<size_t>(gv::coolCount)]);
  }
  if (lockHolder) {
    plk::Vec3 p = lockHolder->localPosition();
    lockHolder->SetLocalPosition({p.x, 0.09f, p.z});
  }
  gv::coolCount += 1;
  // With five words, the count goes from 4 back to 0, which keeps the next lookup in range.
  if (gv::coolCount >= static_cast<int32_t>(wowStr.size())) gv::coolCount = 0;
  savedTextColor = wowColors[static_cast<size_t>(plk::Random::Range(0, static_cast<int>(wowColors.size())))];
  if (lockTxt) lockTxt->color = Util::GetColor(savedTextColor, 1);
  Pulse();
}

void LockCool::Pulse() {
  if (lockHolder) {
    plk::Tween::Cancel(lockHolder);
    lockHolder->SetLocalScale({0, 0, 0});
    plk::Tween::Scale(lockHolder, {1.2f, 1.2f, 1.2f}, 0.3, TweenOpts::Eased(plk::Ease::InOutBack));
    plk::Tween::MoveLocalAxis(lockHolder, 2, lockHolder->localPosition().z + 0.2f, 1);
  }
  plk::TextMesh* text = lockTxt;
  std::string color = savedTextColor;
  plk::TweenOptions fadeLater;
  // The fade waits 1 s and takes 0.3 s, so it ends at kLifeSeconds, when DestroyMe hides the
  // object.
  fadeLater.delay = 1;
  plk::Tween::Value(&gameObject(), 1, 0, 0.3,
                    [text, color](float a) {
                      if (text) text->color = Util::GetColor(color, a);
                    },
                    fadeLater);
  Invoke("DestroyMe", kLifeSeconds, [this] { DestroyMe(); });
}

void LockCool::DestroyMe() { gameObject().SetActive(false); }
