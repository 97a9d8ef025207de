/*
 * Runs the chest room from Open to Close. Open takes a fresh copy of the reward table and
 * ChestIntro shuffles it over the chests. ChestOpened then does the bookkeeping for one opened
 * chest: it spends a key and decides whether picking goes on, more keys are offered or the room is
 * finished. GiveKeys returns from the offer to picking, and both ways out go through
 * LeaveChestRoom. The key count lives in the save data, while the number of opened chests lives
 * here and must survive GiveKeys.
 */
#include "screens/PickChestPopup.h"

#include <algorithm>
#include <utility>

#include "common/BallImage.h"
#include "common/BallType.h"
#include "common/BallTypes.h"
#include "common/ButtonCommands.h"
#include "common/ButtonCore.h"
#include "common/CoinText.h"
#include "common/CoreApi.h"
#include "common/KeyDisplay.h"
#include "common/PopIn.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/UiBurst.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UICornersGradient.h"
#include "screens/Chest.h"
#include "screens/PlayControls.h"

using plk::GameObject;
namespace K = ScreenKit;

namespace {
// Lets a component pointer that may be null go straight to K::Show, which ignores a null object.
GameObject* Obj(plk::Component* c) { return c ? &c->gameObject() : nullptr; }

}  // namespace

void PickChestPopup::Open() {
  // Copied anew on each opening because ChestIntro reorders rewardGold and may overwrite its last
  // amount.
  rewardGold = gv::chestRewards;
  // One amount per chest: a longer table's extra amounts would hold the prize where no chest is.
  if (!chests.empty() && rewardGold.size() > chests.size()) rewardGold.resize(chests.size());
  PlayControls::Block(true);
  // Has to run before ChestIntro: the last amount counts as the best prize only until the -1
  // marker and the shuffle change the table.
  if (bestCoinReward && !rewardGold.empty()) bestCoinReward->SetAmt(rewardGold.back());
  if (gv::core) gv::core->UpdateCoins();
  else UpdateCoins();
  hasCollectedBest = false;
  totalChestsOpened = 0;
  gameObject().SetActive(true);
  K::Show(Obj(keyDisplay), true);
  // Both forms of the best prize start hidden, and ChestIntro then shows the one that applies.
  for (GameObject* o : {moreKeysBtn, continueBtn, noThanksBtn, Obj(bestCoinReward), Obj(rewardItem)}) K::Show(o, false);
  if (pd::saveData) pd::saveData->keys = kKeys;
  if (keyDisplay) keyDisplay->SetKeys(kKeys, false);
  K::TakeEscape(backEntry_, gameObject(), noThanksBtn);
  ChestIntro();
}

void PickChestPopup::ChestIntro() {
  std::vector<const BallType*> locked = BallTypes::GetLockedOfType("key");
  bestReward = nullptr;
  // If a key skin is still locked, it replaces the last amount as the best prize, and -1 marks its
  // slot. With none locked, or with an empty table, bestReward stays null and the gold amount
  // remains the prize.
  if (!locked.empty() && !rewardGold.empty()) {
    rewardGold.back() = -1;
    bestReward = locked[plk::Random::Range(0, static_cast<int>(locked.size()))];
    if (rewardItem) rewardItem->SetType(bestReward);
  }
  // Shuffles by giving each amount a random sort key, ordering by that key alone and copying the
  // amounts back. The -1 marker travels like the other amounts, so the skin can land in any chest
  // that has a table entry.
  std::vector<std::pair<float, int32_t>> keyed;
  for (int32_t g : rewardGold) keyed.push_back({plk::Random::value(), g});
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) rewardGold[i] = keyed[i].second;
  for (size_t i = 0; i < chests.size(); ++i) {
    chests[i]->ResetMe();
    // With a table shorter than the chest list the remaining chests hold 0: seven amounts leave
    // chests 7 and 8 empty.
    chests[i]->rewardAmt = i < rewardGold.size() ? rewardGold[i] : 0;
    chests[i]->PlayIntro();
  }
  K::Show(bestReward ? Obj(rewardItem) : Obj(bestCoinReward), true);
}

// Three keys reach zero at the third chest, which brings up the offer with totalChestsOpened at 3.
// After GiveKeys the same happens at 6, and at 9 the room is finished and "continue" appears
// instead. Without save data nothing is counted.
void PickChestPopup::ChestOpened() {
  if (!pd::saveData) return;
  pd::saveData->keys -= 1;
  if (keyDisplay) keyDisplay->SetKeys(pd::saveData->keys, false);
  totalChestsOpened += 1;
  if (pd::saveData->keys > 0 && totalChestsOpened < 9) {
    K::Show(Obj(keyDisplay), true);
    return;
  }
  K::Show(Obj(keyDisplay), false);
  if (totalChestsOpened >= 9) {
    K::Show(continueBtn, true);
    K::Show(noThanksBtn, false);
    K::TakeEscape(backEntry_, gameObject(), continueBtn);  // the way out is now "continue"
    KillPulse();
    return;
  }
  K::Show(moreKeysBtn, true);
  Pulse();
  // The decline button comes two seconds after the offer. GiveKeys cancels this call by the same
  // name, so the two strings must match.
  Invoke("ShowNoThanks", 2, [this] { ShowNoThanks(); });
}

void PickChestPopup::ShowNoThanks() { K::Show(noThanksBtn, true); }

// Passes itself as the follow-up call, so the button keeps pulsing until KillPulse cancels the
// pending "Pulse".
void PickChestPopup::Pulse() { K::RepeatPulse(*this, "Pulse", moreKeysBtn, 1, 1.1f, [this] { Pulse(); }); }

void PickChestPopup::KillPulse() { K::StopPulse(*this, "Pulse", moreKeysBtn); }

// Sets the count to kKeys rather than adding to it, and leaves totalChestsOpened alone so the
// tally still runs on to nine.
void PickChestPopup::GiveKeys() {
  if (pd::saveData) pd::saveData->keys = kKeys;
  if (keyDisplay) keyDisplay->SetKeys(kKeys, true);
  K::Show(Obj(keyDisplay), true);
  for (GameObject* o : {moreKeysBtn, continueBtn, noThanksBtn}) K::Show(o, false);
  // Without this a decline button still waiting for its delay would appear while the player is
  // picking again.
  CancelInvoke("ShowNoThanks");
  KillPulse();
}

void PickChestPopup::Close() {
  plk::BackStack::Pop(backEntry_);
  // Leftover keys are not carried out of the room. They are cleared before the save so that the
  // zero is what gets stored.
  if (pd::saveData) pd::saveData->keys = 0;
  pd::save();
  PlayControls::Block(false);
  KillPulse();
  gameObject().SetActive(false);
}

void PickChestPopup::UpdateCoins() {
  if (coinTxt && pd::saveData) coinTxt->SetAmt(static_cast<int32_t>(pd::saveData->gold));
}

// Gives kNoSkin when the best prize is gold, so callers must check for that value before using the
// result as a skin id.
int32_t PickChestPopup::GetRewardID() const { return bestReward ? bestReward->_id : kNoSkin; }

PickChestPopup* PickChestPopup::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("PickChestPopup", canvas);
  root->SetActive(false);
  PickChestPopup* p = root->AddComponent<PickChestPopup>();
  root->AddComponent<PopIn>();  // the whoosh as it shows
  // A room of its own: opaque, so the stage and the overlay stay out of sight.
  plk::Image* bg = root->AddComponent<plk::Image>();
  bg->color = {1, 1, 1, 1};
  plk::UICornersGradient* g = root->AddComponent<plk::UICornersGradient>();
  g->m_topLeftColor = g->m_topRightColor = {0.27f, 0.13f, 0.42f, 1};
  g->m_bottomLeftColor = g->m_bottomRightColor = {0.08f, 0.06f, 0.20f, 1};
  // The header: the gold tucked into the top right corner, the title and the best prize centred
  // over the prize itself.
  K::StarBurst(root, {0, 575}, 320);
  UiBuilder::Panel("CoinBack", root, {370, 905}, {300, 90}, {0, 0, 0, 0.3f}, 45)->raycastTarget = false;
  p->coinTxt = CoinText::Build("CoinTxt", root, {370, 905}, 58);
  K::Title("Title", root, {0, 800}, "CHEST ROOM", K::kHeadingSize);
  K::Title("BestTitle", root, {0, 722}, "BEST PRIZE", K::kBodySize, K::kGold);
  p->rewardItem = BallImage::Build("RewardItem", root, {0, 575}, 220);
  p->rewardItem->turnSpeed = 1.5f;
  p->bestCoinReward = CoinText::Build("BestCoinReward", root, {0, 575}, 110);
  for (int i = 0; i < 9; ++i) {
    // Integer division and remainder make a three by three grid, with x at -320, 0 and 320 and y
    // at 250, -50 and -350. Chest 5 is column 2, row 1, so it sits at (320, -50).
    const plk::Vec2 pos{(i % 3 - 1) * 320.0f, 250.0f - (i / 3) * 300.0f};
    p->chests.push_back(Chest::Build("Chest" + std::to_string(i), root, pos));
  }
  // The way out stays above the banner strip (150 units at the bottom edge), where a press reaches it.
  p->keyDisplay = KeyDisplay::Build(root, {0, -610}, 130);
  // This button, "continue" and the key display occupy nearly the same place, so showing one
  // relies on the others being hidden.
  p->moreKeysBtn = K::PillButton("moreKeys", root, {0, -600}, {620, 190}, "+3 KEYS", K::kGo, K::kGoDark, "video");
  p->continueBtn = K::PillButton("chestContinue", root, {0, -600}, {560, 180}, "CONTINUE", K::kNext, K::kNextDark);
  p->noThanksBtn = K::TextButton("chestNoThanks", root, {0, -755}, "No thanks");
  for (GameObject* o : {p->moreKeysBtn, p->continueBtn, p->noThanksBtn}) o->SetActive(false);
  return p;
}

namespace {
// Leaving the chest room: the level is over, the interstitial step builds the next one.
void LeaveChestRoom(CoreApi& c, ButtonCore*) {
  ButtonCommands::Tap();
  if (c.pickChestPopup) c.pickChestPopup->Close();
  gv::freshLevel = true;
  c.ShowInterstitial(false, false);
}
}  // namespace

void PickChestPopup::RegisterCommands() {
  ButtonCommands::Register("openChest", [](CoreApi&, ButtonCore* source) {
    ButtonCommands::Tap();
    // The pressed button is expected to be a direct child of the object carrying the Chest. A
    // missing source, parent or Chest leaves just the tap.
    plk::GameObject* holder = source ? source->gameObject().parent() : nullptr;
    Chest* chest = holder ? holder->GetComponent<Chest>() : nullptr;
    if (chest) chest->OpenChest();
  });
  ButtonCommands::Register("moreKeys", ButtonCommands::Reward("moreKeys"));
  ButtonCommands::Register("chestNoThanks", LeaveChestRoom);
  ButtonCommands::Register("chestContinue", LeaveChestRoom);
}
