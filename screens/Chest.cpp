/*
 * Runs one chest from its entrance to its prize, and builds its picture from flat panels. ResetMe
 * closes the chest and shrinks the prizes away, and PlayIntro grows and turns it into view.
 * OpenChest swings the lid and chooses which prize to show, and RevealPrize follows a moment later
 * to raise the prize and write it to the save data. A rewardAmt of zero or less means the room's
 * best skin, which leads on to the new ball popup; a positive one is gold. The chest room popup,
 * the save data and the lock are reached through globals, and most uses are guarded against null.
 */
#include "screens/Chest.h"

#include "common/BallImage.h"
#include "common/BallType.h"
#include "common/ButtonCore.h"
#include "common/CoinText.h"
#include "common/CoreApi.h"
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
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/NewBallPopup.h"
#include "screens/PickChestPopup.h"

using plk::GameObject;
namespace K = ScreenKit;

namespace {
constexpr float kPrizeStartY = 0.265f;
constexpr int kCoinsPerChest = 10;
// Seconds between coins: ten coins leave from 0 to 0.45 seconds after the reveal.
constexpr double kCoinGap = 0.05;

// Passes a missing component on as a null object instead of dereferencing it.
GameObject* Obj(plk::Component* c) { return c ? &c->gameObject() : nullptr; }
}  // namespace

void Chest::ResetMe() {
  isOpened = false;
  for (GameObject* o : {Obj(coinTxt), Obj(ball)}) {
    if (!o) continue;
    // Cancelled before the values are set, or a reveal still running would go on moving the prize
    // out of its start pose.
    plk::Tween::Cancel(o);
    K::SetScale(o, 0);
    K::SetLocalY(o, kPrizeStartY);
  }
  if (lid) {
    plk::Tween::Cancel(lid);
    lid->SetLocalRotation(plk::Quat::Euler(0, 0, 0));
  }
}

void Chest::PlayIntro() {
  // A random wait of up to 0.8 seconds keeps the chests of a room from arriving in step; the
  // slowest finishes turning after 1.8 seconds.
  const float delay = plk::Random::Range(0.0f, 0.8f);
  GameObject* o = &gameObject();
  plk::Tween::Cancel(o);
  K::SetScale(o, 0);
  plk::Tween::Scale(o, {kShownScale, kShownScale, kShownScale}, 0.5, K::Eased(plk::Ease::OutQuad, delay));
  o->SetLocalRotation(plk::Quat::Euler(8.1f, 0, 0));
  plk::Tween::RotateLocal(o, {8.1f, -180, 0}, 1, K::Eased(plk::Ease::OutBack, delay));
}

void Chest::OpenChest() {
  // Needs save data, at least one key and a closed chest. The key count is only tested here, not
  // lowered. Setting isOpened straight after makes a second tap do nothing until ResetMe.
  if (!pd::saveData || pd::saveData->keys <= 0 || isOpened) return;
  isOpened = true;
  if (lid) {
    lid->SetLocalRotation(plk::Quat::Euler(0, 0, 0));
    plk::Tween::RotateLocal(lid, {-95.6f, 0, 0}, 0.5, K::Eased(plk::Ease::OutBack));
  }
  Hop();
  plk::Sfx::Play(plk::audio::SoundId::Chest);
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
  if (gv::core && gv::core->pickChestPopup) gv::core->pickChestPopup->ChestOpened();
  // Both prizes are hidden first and then just one is shown, so nothing is left over from an
  // earlier round.
  K::Show(Obj(coinTxt), false);
  K::Show(Obj(ball), false);
  if (rewardAmt <= 0) {
    K::Show(Obj(ball), true);
    if (ball && gv::core && gv::core->pickChestPopup) ball->SetType(gv::core->pickChestPopup->bestReward);
  } else {
    K::Show(Obj(coinTxt), true);
    if (coinTxt) coinTxt->SetAmt(rewardAmt);
  }
  // Nothing has been paid yet: the gold or skin is granted in RevealPrize, so cancelling this call
  // would lose the prize.
  Invoke("RevealPrize", 0.1, [this] { RevealPrize(); });
}

void Chest::Hop() {
  GameObject* o = &gameObject();
  // The chest's own position is in its parent's canvas units, so the height is 36 and not a
  // fraction like those of its children. It is measured from where the chest stands now.
  plk::Tween::MoveLocalAxis(o, 1, o->localPosition().y + kHopHeight, kHopSeconds, K::Eased(plk::Ease::Punch));
  if (lidBurst) lidBurst->Play();
}

void Chest::RevealPrize() {
  plk::TweenOptions out = K::Eased(plk::Ease::OutQuad);
  if (GameObject* t = Obj(coinTxt)) {
    // Prize sizes and heights are in chest units, multiplied by the chest's scale of 200: the text
    // ends at a scale of 0.7 and rises by 0.489, about 98 canvas units. Both prizes are animated,
    // but OpenChest has left only one visible.
    plk::Tween::Scale(t, {0.0035f, 0.0035f, 0.0035f}, 0.3, out);
    plk::Tween::MoveLocalAxis(t, 1, 0.754f, 0.3, out);
  }
  if (GameObject* b = Obj(ball)) {
    plk::Tween::Scale(b, {0.5f, 0.5f, 0.5f}, 0.3, out);
    plk::Tween::MoveLocalAxis(b, 1, 0.917f, 0.3, out);
  }
  CoreApi* core = gv::core;
  PickChestPopup* room = core ? core->pickChestPopup : nullptr;
  SaveData* d = pd::saveData.get();
  if (!d) return;
  if (rewardAmt <= 0) {
    if (openEffect) openEffect->Play();
    plk::Sfx::Play(plk::audio::SoundId::Win);
    // Stays up for the second until OpenNewBall takes it down; the two must remain paired.
    if (core && core->Lock) core->Lock->SetActive(true);
    if (room && room->bestReward) {
      const int id = room->bestReward->_id;
      d->activeBallType = id;
      // Slot 0 belongs to id 18, so id 20 marks slot 2. An id outside the list still becomes the
      // active ball but marks nothing.
      if (d->keyBalls && id - 18 >= 0 && id - 18 < d->keyBalls->Count()) d->keyBalls->Set(id - 18, 1);
    }
    // Saved before the one second wait, so the skin does not depend on the popup opening.
    pd::save();
    Invoke("OpenNewBall", 1, [this] { OpenNewBall(); });
    return;
  }
  for (int i = 0; i < kCoinsPerChest; ++i) Invoke("FireCoin", i * kCoinGap, [this] { FireCoin(); });
  const int64_t old = d->gold;
  // The full amount is added at once with a clamped sum. The flying coins and the counter below
  // only illustrate it: ten coins fly whatever the amount.
  d->gold = Util::AddClamped(d->gold, rewardAmt);
  if (room && room->coinTxt) {
    CoinText* shown = room->coinTxt;
    plk::Tween::Value(&gameObject(), static_cast<float>(old), static_cast<float>(d->gold), 1,
                      [shown](float v) { shown->SetAmt(static_cast<int32_t>(v)); });
  }
}

void Chest::OpenNewBall() {
  CoreApi* core = gv::core;
  // The lock comes off first and on its own test, so it is lifted even when there is no popup to
  // open.
  if (core && core->Lock) core->Lock->SetActive(false);
  if (core && core->newBallPopup) core->newBallPopup->Open();
}

void Chest::FireCoin() {
  // Looked up again for each coin, since these calls run up to 0.45 seconds after the reveal.
  CoreApi* core = gv::core;
  if (core && core->pickChestPopup && core->pickChestPopup->coinTxt)
    core->FireCoin(&gameObject(), &core->pickChestPopup->coinTxt->gameObject(), false);
}

Chest* Chest::Build(const std::string& name, GameObject* parent, plk::Vec2 pos) {
  // Chest units: the box is 1.1 wide and 0.62 tall, its lid 0.34 tall on top.
  GameObject* o = UiBuilder::Element(name, parent, pos, {1.2f, 1.2f});
  Chest* c = o->AddComponent<Chest>();
  const plk::Color wood{0.62f, 0.34f, 0.16f, 1}, woodDark{0.40f, 0.20f, 0.09f, 1};
  const plk::Color band = K::kGold, bandDark = K::kGoldDark;
  UiBuilder::Panel("Shadow", o, {0, -0.36f}, {1.15f, 0.14f}, {0, 0, 0, 0.3f}, 0.07f)->raycastTarget = false;
  UiBuilder::Panel("Rim", o, {0, -0.06f}, {1.14f, 0.66f}, woodDark, 0.1f)->raycastTarget = false;
  UiBuilder::Panel("Box", o, {0, -0.06f}, {1.06f, 0.58f}, wood, 0.08f)->raycastTarget = false;
  for (float x : {-0.36f, 0.36f}) UiBuilder::Panel("Band", o, {x, -0.06f}, {0.12f, 0.62f}, band, 0.03f)->raycastTarget = false;
  // The dark inside, hidden by the closed lid and showing over the box once it folds back.
  UiBuilder::Panel("Inside", o, {0, 0.33f}, {0.98f, 0.18f}, {0.20f, 0.09f, 0.04f, 1}, 0.06f)->raycastTarget = false;
  // The lid hinges on its lower edge: its pivot sits there, so turning it about x folds it back;
  // its parts are placed from the lid's centre.
  c->lid = UiBuilder::Element("Lid", o, {0, 0.24f}, {1.14f, 0.36f});
  // With its pivot at the bottom, the lid covers 0.24 to 0.60, just enough to hide the dark inside
  // at 0.24 to 0.42.
  plk::RectTransform::Of(*c->lid).Place({0.5f, 0.5f}, {0, 0.24f}, {1.14f, 0.36f}, {0.5f, 0});
  UiBuilder::Panel("LidRim", c->lid, {0, 0}, {1.14f, 0.36f}, bandDark, 0.14f)->raycastTarget = false;
  UiBuilder::Panel("LidFace", c->lid, {0, 0.01f}, {1.06f, 0.3f}, {0.72f, 0.40f, 0.19f, 1}, 0.12f)->raycastTarget = false;
  for (float x : {-0.36f, 0.36f})
    UiBuilder::Panel("LidBand", c->lid, {x, 0}, {0.12f, 0.34f}, band, 0.03f)->raycastTarget = false;
  // A child of the lid, so it swings away with it. Its centre is at 0.27 in the chest, across the
  // seam between lid and box.
  plk::Image* lock = UiBuilder::Panel("Lock", c->lid, {0, -0.15f}, {0.2f, 0.22f}, band, 0.05f);
  lock->raycastTarget = false;
  UiBuilder::Panel("Keyhole", c->lid, {0, -0.17f}, {0.05f, 0.1f}, woodDark, 0.025f)->raycastTarget = false;
  // The prizes rise out of the chest.
  c->ball = BallImage::Build("Ball", o, {0, kPrizeStartY}, 1);
  c->ball->turnSpeed = 2;
  c->coinTxt = CoinText::Build("CoinTxt", o, {0, kPrizeStartY}, 100);
  // The chest ends its intro turned half round: the prizes face the other way so they read.
  c->ball->gameObject().SetLocalRotation(plk::Quat::Euler(0, 180, 0));
  c->coinTxt->gameObject().SetLocalRotation(plk::Quat::Euler(0, 180, 0));
  UiBurst::Look look;
  look.icon = "";
  look.color = {0.85f, 0.60f, 1.0f, 1};
  look.size = 0.12f;
  look.distance = 1.1f;
  look.count = 20;
  c->openEffect = UiBurst::Build("OpenEffect", o, {0, 0.3f}, look);
  // Every lid that opens throws a little gold out of the chest's mouth.
  c->lidBurst =
      UiBurst::Build("LidBurst", o, {0, 0.2f},
                     {.color = K::kGold, .size = 0.13f, .distance = 0.9f, .lifetime = 0.6f, .count = 16});
  // The button is a child of the chest: the command finds the chest on its parent.
  plk::Image* hit = UiBuilder::Panel("openChest", o, {0, 0}, {1.2f, 1.1f}, {0, 0, 0, 0});
  hit->gameObject().AddComponent<plk::Button>();
  hit->gameObject().AddComponent<ButtonCore>()->buttonID = "openChest";
  // Scales the prizes to zero, so they stay out of sight until the first reveal.
  c->ResetMe();
  return c;
}
