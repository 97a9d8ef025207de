/*
 * Presents the remove-ads offer and blocks play while it is up. Open fills in both prices from the
 * controller, starts the buy button's pulse and schedules the decline button. Close undoes the
 * blocking, stops the pulse and clears the flag that asked for the offer.
 */
#include "screens/RemoveAdsPopup.h"

#include <algorithm>

#include "common/ButtonCommands.h"
#include "common/CoreApi.h"
#include "common/Products.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PlayControls.h"

using plk::GameObject;
namespace K = ScreenKit;

void RemoveAdsPopup::Open() {
  PlayControls::Block(true);
  gameObject().SetActive(true);
  // An earlier showing may have left the button visible, so it is hidden again before the new
  // delay starts.
  if (noThanksBtn) noThanksBtn->SetActive(false);
  Invoke("ShowNoThanks", kNoThanksAfter, [this] { ShowNoThanks(); });
  K::TakeEscape(backEntry_, gameObject(), noThanksBtn);
  Pulse();
  if (oldPriceTxt) {
    oldPriceTxt->text = (gv::core ? gv::core->PriceOfItem(kRemoveAdsIAP) : std::string());
    // The strike runs just past the price's ends, however long the store's price text is.
    if (GameObject* strike = oldPriceTxt->gameObject().FindChild("Strike")) {
      const float box = plk::RectTransform::Of(oldPriceTxt->gameObject()).sizeDelta().x;
      // Measured after the new price text is set, since the width comes from it. In the 260 unit
      // box, a price 150 wide gets a strike of 170, while one 250 wide is capped at 260.
      plk::RectTransform::Of(*strike).SetSizeDelta({std::min(box, oldPriceTxt->preferredSize().x + 20), 8});
    }
  }
  if (newPriceTxt) newPriceTxt->text = (gv::core ? gv::core->PriceOfItem(kRemoveAdsDealIAP) : std::string());
}

void RemoveAdsPopup::Close() {
  // A call while the popup is hidden must not clear the pending offer or hand the controls back
  // under another screen that is blocking play.
  if (!gameObject().activeSelf()) return;
  gv::shouldShowRemoveAdsPopup = false;
  plk::BackStack::Pop(backEntry_);
  KillPulse();
  gameObject().SetActive(false);
  PlayControls::Block(false);
}

void RemoveAdsPopup::ShowNoThanks() {
  if (noThanksBtn) noThanksBtn->SetActive(true);
}

void RemoveAdsPopup::Pulse() {
  K::RepeatPulse(*this, "Pulse", buyBtn, 1, 1.1f, [this] { Pulse(); });
}

// The name has to match the one in Pulse, or the next scheduled pulse would still run.
void RemoveAdsPopup::KillPulse() {
  K::StopPulse(*this, "Pulse", buyBtn);
}

RemoveAdsPopup* RemoveAdsPopup::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("RemoveAdsPopup", canvas);
  root->SetActive(false);
  RemoveAdsPopup* p = root->AddComponent<RemoveAdsPopup>();
  K::Backdrop(root);
  GameObject* card = K::Card("Card", root, {0, 60}, {860, 1040});
  p->titleTxt = K::Title("Title", card, {0, 450}, "SPECIAL OFFER", K::kHeadingSize);
  K::Icon("Badge", card, "removeAds", {0, 170}, 300, {1.0f, 0.33f, 0.33f, 1});
  UiBuilder::Label("Pitch", card, {0, -50}, {760, 130}, "No more ads between levels!", K::kBodySize, K::kInk);
  // The struck-out price in a mid grey: light enough to read as old, dark enough to read on white.
  p->oldPriceTxt = UiBuilder::Label("OldPrice", card, {-150, -170}, {260, 80}, "", K::kBodySize, {0.42f, 0.44f, 0.56f, 1});
  // Open finds this child by the name "Strike" and resizes it, so the width here is just a
  // starting value.
  UiBuilder::Panel("Strike", &p->oldPriceTxt->gameObject(), {0, 0}, {200, 8}, {1.0f, 0.33f, 0.33f, 1}, 4)
      ->raycastTarget = false;
  p->newPriceTxt = K::Title("NewPrice", card, {150, -170}, "", K::kHeadingSize, K::kGold);
  p->buyBtn = K::PillButton("removeAdsDiscount", card, {0, -350}, {640, 180}, "BUY NOW", K::kGo, K::kGoDark);
  // Attached to the root rather than the card because it sits below it: the card's lower edge is
  // at 60 - 520 = -460.
  p->noThanksBtn = K::TextButton("noThanksAds", root, {0, -600}, "No thanks");
  return p;
}

void RemoveAdsPopup::RegisterCommands() {
  ButtonCommands::Register("noThanksAds", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.removeAdsPopup) c.removeAdsPopup->Close();
  });
}
