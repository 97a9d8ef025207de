#include "screens/NeedGoldPopup.h"

#include "common/ButtonCommands.h"
#include "common/CoinText.h"
#include "common/CoreApi.h"
#include "common/CoreTuning.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Text.h"

using plk::GameObject;
namespace K = ScreenKit;

void NeedGoldPopup::Open() {
  // Close leaves the repeating pulse scheduled, so it is stopped here before Pulse starts a new
  // one; otherwise two could run on the same button after a reopening.
  KillPulse();
  gameObject().SetActive(true);
  K::TakeEscape(backEntry_, gameObject(), closeBtn);
  // Read from the tuning at each opening, so the amount follows a changed value.
  if (getGoldAmtTxt) getGoldAmtTxt->SetAmt(CoreTuning::Get().ball_menu_reward_amount);
  Pulse();
}

void NeedGoldPopup::Close() {
  plk::BackStack::Pop(backEntry_);
  gameObject().SetActive(false);
}

void NeedGoldPopup::Pulse() {
  // The callback calls Pulse again, which keeps the beat going. The name "Pulse" must match the
  // one in KillPulse, which stops the repeat by it.
  K::RepeatPulse(*this, "Pulse", getGoldBtn, 1, 1.1f, [this] { Pulse(); });
}

void NeedGoldPopup::KillPulse() {
  K::StopPulse(*this, "Pulse", getGoldBtn);
}

NeedGoldPopup* NeedGoldPopup::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("NeedGoldPopup", canvas);
  root->SetActive(false);
  NeedGoldPopup* p = root->AddComponent<NeedGoldPopup>();
  K::Backdrop(root);
  GameObject* card = K::Card("Card", root, {0, 90}, {860, 900});
  K::Title("Title", card, {0, 380}, "NEED MORE GOLD", K::kHeadingSize * 0.9f);
  K::Icon("Coins", card, "coin", {0, 140}, 260);
  p->getGoldAmtTxt = CoinText::Build("Amount", card, {0, -60}, 80);
  // Nearly the card's width (its pulse stays inside it), so "ПОЛУЧИТЬ ЗОЛОТО" keeps most of its size.
  p->getGoldBtn = K::PillButton("ballMenuReward", card, {0, -250}, {760, 180}, "GET GOLD", K::kGo, K::kGoDark, "video");
  // Midway between the card (down to -360) and the collection's section dots (from -499) that
  // show through the backdrop, clear of both.
  p->closeBtn = K::TextButton("closeNeedGold", root, {0, -430}, "Close");
  return p;
}

void NeedGoldPopup::RegisterCommands() {
  ButtonCommands::Register("closeNeedGold", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.needGold) c.needGold->Close();
  });
}
