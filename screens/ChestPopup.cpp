/*
 * Runs the present popup as a chain of timed steps: a present drops, is opened for a random amount
 * of gold, and can then be tripled. Open picks the amount and brings in the buttons by timer,
 * OpenPresent pays it once, and GiveReward pays it twice more before closing the popup itself.
 * savedRewardAmt links these steps, so Open has to come first. Timers are started and cancelled by
 * name, and the steps cancel one another's, which makes the order of those calls matter. Open
 * switches the play controls off and Close switches them back on.
 */
#include "screens/ChestPopup.h"

#include "platform/ui/Text.h"

#include "common/ButtonCommands.h"
#include "common/CoinText.h"
#include "common/CoreApi.h"
#include "common/PopIn.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/UiBurst.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Image.h"
#include "screens/PlayControls.h"

using plk::GameObject;
namespace K = ScreenKit;

namespace {
void Drop(GameObject* present, float to) {
  if (!present) return;
  present->SetActive(true);
  // An earlier drop still running would fight over the height, so it is stopped before the present
  // is put back at the top.
  plk::Tween::Cancel(present);
  K::SetLocalY(present, ChestPopup::kDropFrom);
  plk::Tween::MoveLocalAxis(present, 1, to, 0.5, K::Eased(plk::Ease::OutBounce));
}

void UpdateCoins() {
  if (gv::core) gv::core->UpdateCoins();
}
}  // namespace

void ChestPopup::Open() {
  KillPulse();
  PlayControls::Touch(false);
  PlayControls::StartScreen(false);
  PlayControls::Meter(false);
  gameObject().SetActive(true);
  K::Show(videoIcon, true);
  K::Show(subtitle, true);
  K::Show(presentImage2, false);
  K::Show(presentImage3, false);
  if (starBurst) {
    plk::Tween::Cancel(starBurst);
    // Back to zero first, so that every opening starts the swing from the same angle.
    starBurst->SetLocalEulerAngles({0, 0, 0});
    plk::TweenOptions spin;
    spin.pingPong = 999;
    plk::Tween::RotateLocal(starBurst, {0, 0, 180}, 5, spin);
  }
  const std::vector<int32_t>& amounts = gv::presentRewards;
  // The upper bound is the size itself, so Range must exclude it to stay on a valid index. An
  // empty list gives a present worth 0.
  savedRewardAmt = amounts.empty() ? 0 : amounts[static_cast<size_t>(plk::Random::Range(0, static_cast<int>(amounts.size())))];
  K::Show(tripleBtn, false);
  K::Show(noThanksBtn, false);
  K::Show(presentBtn, false);
  if (coinTxt) coinTxt->SetAmt(savedRewardAmt);
  DropPresent(false);
  // The buttons come in turn: the open button after one second, "No thanks" after three.
  Invoke("PulseOpen", 1, [this] { PulseOpen(); });
  Invoke("ShowNoThanks", 3, [this] { ShowNoThanks(); });
  K::TakeEscape(backEntry_, gameObject(), noThanksBtn);
}

void ChestPopup::DropPresent(bool explode) {
  // Without `explode` the present just lands and waits for the player.
  if (explode) Invoke("ExplodePresent", 0.8, [this] { ExplodePresent(); });
  K::Show(coinTxt ? &coinTxt->gameObject() : nullptr, false);
  Drop(presentImage, kDropTo);
}

void ChestPopup::DropPresent1() { Drop(presentImage2, kDropToSide); }
void ChestPopup::DropPresent2() { Drop(presentImage3, kDropToSide); }

void ChestPopup::ExplodePresent() {
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
  if (coinBlast) coinBlast->Play();
  plk::Sfx::Play(plk::audio::SoundId::Chest);
  plk::Sfx::Play(plk::audio::SoundId::Coin);
  K::Show(presentImage, false);
  K::Show(presentImage2, false);
  K::Show(presentImage3, false);
  K::Show(subtitle, false);  // the question is answered
  if (!coinTxt) return;
  GameObject* o = &coinTxt->gameObject();
  o->SetActive(true);
  plk::Tween::Cancel(o);
  // Rises from behind the present to 184, the height at which Build places the text.
  K::SetLocalY(o, -75);
  plk::Tween::MoveLocalAxis(o, 1, 184, 2, K::Eased(plk::Ease::OutQuad));
}

void ChestPopup::PulseOpen() {
  K::Show(presentBtn, true);
  // The pulse schedules itself again under this name. KillPulse stops it by the same name, so the
  // two strings must match.
  K::RepeatPulse(*this, "PulseOpen", presentBtn, 1, 1.1f, [this] { PulseOpen(); });
}

void ChestPopup::Pulse() {
  K::Show(tripleBtn, true);
  K::RepeatPulse(*this, "Pulse", tripleBtn, 1, 1.1f, [this] { Pulse(); });
}

void ChestPopup::KillPulse() {
  K::StopPulse(*this, "PulseOpen", presentBtn);
  K::StopPulse(*this, "Pulse", tripleBtn);
}

void ChestPopup::ShowNoThanks() { K::Show(noThanksBtn, true); }

void ChestPopup::OpenPresent() {
  // Comes before the timers below because it also stops "Pulse", which the last line starts.
  KillPulse();
  Invoke("ExplodePresent", 0.1, [this] { ExplodePresent(); });
  K::Show(presentBtn, false);
  K::Show(noThanksBtn, false);
  if (pd::saveData) pd::saveData->gold = Util::AddClamped(pd::saveData->gold, savedRewardAmt);
  UpdateCoins();
  // Open's three second timer may still be pending. Without the cancel, a present opened after 2
  // seconds would show "No thanks" 1 second later instead of 2.7.
  CancelInvoke("ShowNoThanks");
  Invoke("ShowNoThanks", 2.7, [this] { ShowNoThanks(); });
  Invoke("Pulse", 1, [this] { Pulse(); });
}

void ChestPopup::GiveReward() {
  CancelInvoke("ShowNoThanks");
  KillPulse();
  K::Show(noThanksBtn, false);
  K::Show(tripleBtn, false);
  // OpenPresent has already paid the amount once, so twice more makes three: 50 becomes 50 + 100,
  // and the text shows 150. The product is taken in 64 bits so that it cannot overflow.
  if (pd::saveData) pd::saveData->gold = Util::AddClamped(pd::saveData->gold, 2 * int64_t{savedRewardAmt});
  if (coinTxt) coinTxt->SetAmt(3 * savedRewardAmt);
  DropPresent(true);
  Invoke("DropPresent1", 0.1, [this] { DropPresent1(); });
  Invoke("DropPresent2", 0.2, [this] { DropPresent2(); });
  // Leaves 2.7 seconds after the explosion, enough for the gold text's two second rise.
  Invoke("Close", 3.7, [this] { Close(); });
  // Must follow DropPresent(true), which has just set the explosion for 0.8 seconds. It is moved
  // to 1 second, after the side presents, started at 0.1 and 0.2 with a half second fall, have
  // landed.
  CancelInvoke("ExplodePresent");
  Invoke("ExplodePresent", 1, [this] { ExplodePresent(); });
}

void ChestPopup::Close() {
  // Gives Escape back to whatever held it before the popup.
  plk::BackStack::Pop(backEntry_);
  KillPulse();
  gv::gotChest = false;
  gameObject().SetActive(false);
  PlayControls::Touch(true);
  PlayControls::Meter(true);
  PlayControls::StartScreen(true);
  UpdateCoins();
}


ChestPopup* ChestPopup::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("ChestPopup", canvas);
  root->SetActive(false);
  ChestPopup* c = root->AddComponent<ChestPopup>();
  root->AddComponent<PopIn>();  // the whoosh as it shows
  K::Backdrop(root, K::kDimFull);
  c->starBurst = K::StarBurst(root, {0, 200}, 560);
  K::Title("Title", root, {0, 720}, "A PRESENT!", K::kTitleSize);
  c->subtitle = &K::Title("Subtitle", root, {0, 610}, "What's inside?", K::kBodySize, K::kMuted)->gameObject();
  c->presentImage2 = K::GiftBox("Present2", root, {-330, kDropToSide}, 250);
  c->presentImage3 = K::GiftBox("Present3", root, {330, kDropToSide}, 250);
  c->presentImage = K::GiftBox("Present", root, {0, kDropTo}, 420);
  c->coinTxt = CoinText::Build("Gold", root, {0, 184}, 110);
  c->coinBlast = UiBurst::Build("CoinBlast", root, {0, 170},
                                {.icon = "coin", .size = 70, .distance = 620, .lifetime = 1.1f, .gravity = 200,
                                 .count = 24});
  c->presentBtn = K::PillButton("openPresent", root, {0, -330}, {680, 190}, "OPEN IT", K::kGo, K::kGoDark, "video");
  // Same place and size as the open button. OpenPresent hides that one before this appears, so
  // they take turns.
  c->tripleBtn = K::PillButton("doublePresent", root, {0, -330}, {680, 190}, "TRIPLE IT", K::kGo, K::kGoDark, "video");
  // Found by name inside the pill, so it depends on the button being built with an icon.
  c->videoIcon = c->presentBtn->FindChild("Icon");
  c->noThanksBtn = K::TextButton("presentNoThanks", root, {0, -560}, "No thanks");
  return c;
}

void ChestPopup::RegisterCommands() {
  // The popup is looked up when the button is pressed, so commands can be registered before any
  // popup exists. The names must equal those given to the buttons in Build.
  ButtonCommands::Register("presentNoThanks", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.chestPopup) c.chestPopup->Close();
  });
  ButtonCommands::Register("doublePresent", ButtonCommands::Reward("presentBonus"));
  ButtonCommands::Register("openPresent", ButtonCommands::Reward("openPresent"));
}
