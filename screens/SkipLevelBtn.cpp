#include "screens/SkipLevelBtn.h"

#include "common/ButtonCommands.h"
#include "common/CoreApi.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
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
  // The video marker rides on the button's left, as on every ad button.
  K::PillButton("skipLevel", s->skipContent, {0, -30}, {300, 130}, "SKIP", K::kGold, K::kGoldDark, "video");
  return s;
}

void SkipLevelBtn::RegisterCommands() {
  ButtonCommands::Register("skipLevel", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.skipLvlBtn) c.skipLvlBtn->Hide();
    c.ShowReward("skipLevel");
  });
}
