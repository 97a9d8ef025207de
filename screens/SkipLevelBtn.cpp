#include "screens/SkipLevelBtn.h"

#include "common/ButtonCommands.h"
#include "common/CoreApi.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PlayControls.h"

namespace K = ScreenKit;

void SkipLevelBtn::Show() {
  if (gameObject().activeSelf() || !PlayControls::RewardAvailable()) return;
  gameObject().SetActive(true);
  if (!skipContent) return;
  plk::Tween::Cancel(skipContent);
  K::SetScale(skipContent, 0);
  plk::Tween::Scale(skipContent, {1, 1, 1}, 0.5, K::Eased(plk::Ease::OutBack));
}

void SkipLevelBtn::Hide() {
  gameObject().SetActive(false);
  CancelInvoke("Show");
}

SkipLevelBtn* SkipLevelBtn::Build(plk::GameObject* canvas) {
  // Right edge, above the remove-ads bar and the banner.
  plk::GameObject* root = UiBuilder::Element("SkipLevelBtn", canvas, {380, -560}, {310, 250});
  root->SetActive(false);
  SkipLevelBtn* s = root->AddComponent<SkipLevelBtn>();
  s->skipContent = UiBuilder::Element("SkipContent", root, {0, 0}, {310, 250});
  // The pill cannot grow towards the remove-ads bar, and at 300 across a marker inside it would
  // leave a long word (the Russian one) a third of the face: the video marker rides as a tag on
  // the upper-left rim instead, and the caption has the whole face.
  plk::GameObject* b = K::PillButton("skipLevel", s->skipContent, {0, -30}, {300, 130}, "SKIP", K::kGold, K::kGoldDark);
  const plk::Vec2 tagAt{-118, 78};
  plk::Image* tag = UiBuilder::Panel("Badge", b, tagAt, {84, 84}, K::kWhite);
  tag->shape = plk::UiShape::Circle;
  tag->raycastTarget = false;
  K::Icon("Icon", b, "video", tagAt, 64);
  // The caption's box ends under the tag, so a script set larger (the CJK captions) stays clear of it.
  plk::RectTransform& caption = plk::RectTransform::Of(b->GetComponentInChildren<plk::Text>(true)->gameObject());
  caption.SetSizeDelta({caption.sizeDelta().x, 56});
  return s;
}

void SkipLevelBtn::RegisterCommands() {
  ButtonCommands::Register("skipLevel", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.skipLvlBtn) c.skipLvlBtn->Hide();
    c.ShowReward("skipLevel");
  });
}
