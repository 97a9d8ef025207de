/*
 * Offers doubled gates in exchange for an ad and holds the play controls while it shows. Build
 * makes the screen once, hidden; Open blocks play, claims Escape and starts the pulse and the
 * bursts, and Close undoes each of these. Both buttons go through Close, so an Open without its
 * Close leaves the controls blocked; only doubleIt then asks the controller for the ad.
 */
#include "screens/DoubleMultipliers.h"

#include "common/ButtonCommands.h"
#include "common/CoreApi.h"
#include "common/PopIn.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/UiBurst.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/PlayControls.h"

using plk::GameObject;
namespace K = ScreenKit;

void DoubleMultipliers::Open() {
  PlayControls::Block(true);
  gameObject().SetActive(true);
  if (noThanksBtn) noThanksBtn->SetActive(false);
  // The decline button comes two seconds late. Close cancels this call by name, so the string must
  // match the one there.
  Invoke("ShowNoThanks", kNoThanksAfter, [this] { ShowNoThanks(); });
  K::TakeEscape(backEntry_, gameObject(), noThanksBtn);
  Pulse();
  if (blaster) blaster->Play();
  if (blaster2) blaster2->Play();
}

void DoubleMultipliers::Close() {
  plk::BackStack::Pop(backEntry_);
  KillPulse();
  // The offer can close within the two seconds; a call left pending would switch the button on
  // after the screen had gone.
  CancelInvoke("ShowNoThanks");
  if (blaster) blaster->Stop();
  if (blaster2) blaster2->Stop();
  gameObject().SetActive(false);
  PlayControls::Block(false);
}

void DoubleMultipliers::ShowNoThanks() {
  if (noThanksBtn) noThanksBtn->SetActive(true);
}

void DoubleMultipliers::Pulse() {
  // RepeatPulse gets this method back as its callback, so the pulse goes on until KillPulse stops
  // it under the same name.
  K::RepeatPulse(*this, "Pulse", doubleItBtn, 1, 1.1f, [this] { Pulse(); });
}

void DoubleMultipliers::KillPulse() {
  K::StopPulse(*this, "Pulse", doubleItBtn);
}

DoubleMultipliers* DoubleMultipliers::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("DoubleMultipliers", canvas);
  // Hidden before the component and the children are added, so nothing shows until Open.
  root->SetActive(false);
  DoubleMultipliers* d = root->AddComponent<DoubleMultipliers>();
  root->AddComponent<PopIn>();  // the whoosh as it shows
  K::Backdrop(root, K::kDimFull);
  K::StarBurst(root, {0, 220}, 500);
  K::Title("Title", root, {0, 690}, "DOUBLE GATES", K::kTitleSize * 0.85f);
  d->blaster = UiBurst::Build("Blaster", root, {-180, 240},
                              {.icon = "", .color = K::kGold, .size = 30, .distance = 420, .lifetime = 0.8f, .count = 14});
  d->blaster2 = UiBurst::Build("Blaster2", root, {180, 240},
                               {.icon = "", .color = K::kPink, .size = 30, .distance = 420, .lifetime = 0.8f, .count = 14});
  d->blaster->loop = d->blaster2->loop = true;
  d->blaster->period = d->blaster2->period = 1.2;
  // Two gates side by side, over their bursts, each showing its doubled value.
  const float xs[] = {-180, 180};
  const char* from[] = {"2x", "3x"};
  const char* to[] = {"4x", "6x"};
  for (int i = 0; i < 2; ++i) {
    plk::Image* gate = UiBuilder::Panel("Gate", root, {xs[i], 240}, {300, 300}, {0.2f, 0.55f, 0.95f, 0.95f}, 40);
    // The gates are pictures only and take no presses.
    gate->raycastTarget = false;
    UiBuilder::Label("Old", &gate->gameObject(), {0, 80}, {280, 90}, from[i], K::kBodySize, {1, 1, 1, 0.88f});
    K::Title("New", &gate->gameObject(), {0, -30}, to[i], K::kTitleSize, K::kGold);
  }
  UiBuilder::Label("Ask", root, {0, 10}, {900, 80}, "Every gate counts twice this level!", K::kSmallSize, K::kWhite);
  d->doubleItBtn = K::PillButton("doubleIt", root, {0, -200}, {680, 190}, "DOUBLE IT", K::kGo, K::kGoDark, "video");
  d->noThanksBtn = K::TextButton("noThanksDouble", root, {0, -430}, "No thanks");
  return d;
}

void DoubleMultipliers::RegisterCommands() {
  ButtonCommands::Register("doubleIt", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    // The offer goes down first, so its pulse, its bursts and the block on play have ended before
    // the ad is asked for.
    if (c.doubleMultipliers) c.doubleMultipliers->Close();
    c.ShowReward("doubleMultipliers");
  });
  ButtonCommands::Register("noThanksDouble", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.doubleMultipliers) c.doubleMultipliers->Close();
  });
}
