/*
 * Runs the ball collection screen: it builds the widgets, moves the four-section strip and hands
 * out skins or gold. Open fills the texts and tiles and jumps to the first section; from then on
 * Update derives currentLoc from the strip's position, and SetIndex swaps dots and action buttons
 * to match. A purchase goes from a button command through TryCoins to StartRandomGet, which
 * settles and saves the result before the MenuBlock roulette has played it out. The lock raised
 * there stays up until the roulette calls EndRandomGet. Sections, dots, snapLocations, kCategories
 * and kDotColors share one index order.
 */
#include "collection/BallMenu.h"

#include <algorithm>
#include <cmath>

#include "collection/BallEntry.h"
#include "collection/BallsMenuBtn.h"
#include "collection/MenuBlock.h"
#include "collection/ScrollContainer.h"
#include "common/BallImage.h"
#include "common/BallType.h"
#include "common/BallTypes.h"
#include "common/ButtonCommands.h"
#include "common/ButtonCore.h"
#include "common/CoinText.h"
#include "common/CoreApi.h"
#include "common/CoreTuning.h"
#include "common/KeyDisplay.h"
#include "common/PopIn.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UICornersGradient.h"

using plk::GameObject;
namespace K = ScreenKit;

namespace {
const char* const kDotColors[4] = {"FF68B8", "6FFF20", "FF9469", "69A1FF"};
const char* const kCategories[4] = {"basic", "fancy", "reward", "key"};
constexpr int kRewardCoins = 50;          // coins flown for the ad reward
constexpr double kRewardCoinGap = 0.025;  // seconds between them

// Shrinks the button, springs it back and queues the caller again 1.5 seconds later, so one call
// keeps pulsing until KillPulse. The name must be one that KillPulse cancels, or nothing would
// break the chain.
void StartPulse(BallMenu& m, const char* name, GameObject* button, void (BallMenu::*again)()) {
  if (!button) return;
  K::SetScale(button, 0.9f);
  plk::TweenOptions o;
  o.pingPong = 2;
  plk::Tween::Scale(button, {1, 1, 1}, 0.1, o);
  m.Invoke(name, 1.5, [&m, again] { (m.*again)(); });
}
}  // namespace

// The limits lie near the midpoints between neighbouring snapLocations, so a strip resting on a
// snap is well inside its section: 755 gives 1, -745 gives 2, -2290.052 gives 3. The tests run
// from high to low, so 1528 itself belongs to section 0.
int32_t BallMenu::SectionAt(float x) {
  if (x >= 1528) return 0;
  if (x >= 11 && x <= 1528) return 1;
  if (x >= -1530 && x < 11) return 2;
  return 3;
}

void BallMenu::Open() {
  KillPulse();
  CoreApi* core = gv::core;
  if (core) core->KillStartScreenPulse();
  gameObject().SetActive(true);
  K::TakeEscape(backEntry_, gameObject(), backBtn);  // not while the roulette's lock covers it
  if (core) core->ToggleMaxOverlay(false);
  if (core && core->ballsMenuBtn) core->ballsMenuBtn->Toggle(false);
  const FBRef& t = CoreTuning::Get();
  if (coinDisplayBasic) coinDisplayBasic->SetAmt(t.ball_menu_reward_amount);
  if (coinDisplayFancy) coinDisplayFancy->SetAmt(t.ball_menu_reward_amount);
  if (coinDisplayBasicPrice) coinDisplayBasicPrice->SetAmt(t.new_ball_cost);
  if (coinDisplayFancyPrice) coinDisplayFancyPrice->SetAmt(t.new_fancy_cost);
  if (core) core->UpdateCoins();
  else UpdateCoins();
  SetDetails();
  // The jump comes before SetIndex(0) so that the next Update also reads section 0 from the strip;
  // left at an old position, it would switch straight back.
  MoveStrip(0, true);
  // SetIndex ignores a repeat of the current section, so -1 forces the dots and buttons to be
  // redone on each opening.
  currentLoc = -1;
  SetIndex(0);
  CheckFullUp();
}

void BallMenu::Close() {
  plk::BackStack::Pop(backEntry_);
  KillPulse();
  gameObject().SetActive(false);
  CoreApi* core = gv::core;
  if (core) core->ToggleMaxOverlay(true);
  if (core && core->ballsMenuBtn) core->ballsMenuBtn->Toggle(true);
}

void BallMenu::UpdateCoins() {
  if (coinDisplay && pd::saveData) coinDisplay->SetAmt(static_cast<int32_t>(pd::saveData->gold));
}

void BallMenu::SetDetails() {
  if (keyDisplay && pd::saveData) keyDisplay->SetKeys(pd::saveData->keys, false);
  for (size_t i = 0; i < menuSections.size() && i < 4; ++i) menuSections[i]->Setup(kCategories[i]);
}

void BallMenu::Refresh() { SetDetails(); }

void BallMenu::EndRandomGet() {
  if (gv::core && gv::core->Lock) gv::core->Lock->SetActive(false);
}

void BallMenu::Update() {
  if (scrollContents) SetIndex(SectionAt(scrollContents->localPosition().x));
}

// loc must be 0 to 3, since it indexes kDotColors and groups unchecked; SectionAt returns nothing
// else. Update calls this every frame, and the early return keeps the pop-in from restarting each
// time.
void BallMenu::SetIndex(int32_t loc) {
  if (loc == currentLoc) return;
  currentLoc = loc;
  for (size_t i = 0; i < menuDots.size(); ++i)
    menuDots[i]->color = Util::GetColor(static_cast<int32_t>(i) == loc ? kDotColors[loc] : "484848", 1);
  GameObject* groups[4] = {rewardButtons, rewardButtonsFancy, rewardButtonsReward, keyShow};
  for (GameObject* g : groups) K::Show(g, false);
  animateObject = groups[loc];
  if (animateObject) {
    animateObject->SetActive(true);
    // A pop-in still running after a quick swipe back would otherwise work against the new one.
    plk::Tween::Cancel(animateObject);
    K::SetScale(animateObject, 0);
    plk::Tween::Scale(animateObject, {1, 1, 1}, 0.3, K::Eased(plk::Ease::OutBack));
  }
  CheckFullUp();
}

void BallMenu::CheckFullUp() {
  // The range test comes first because currentLoc can be -1, which must not index kCategories.
  // Section 3 is left out, so its key display stays even when no skin there is locked.
  if (currentLoc >= 0 && currentLoc <= 2 && BallTypes::GetLockedOfType(kCategories[currentLoc]).empty())
    K::Show(animateObject, false);
  // Old chains go first: this runs after section changes and purchases alike, and a second chain
  // per button would double the pulses.
  KillPulse();
  const FBRef& t = CoreTuning::Get();
  const int64_t gold = pd::saveData ? pd::saveData->gold : 0;
  if (gold >= t.new_fancy_cost) PulseFancy();
  if (gold >= t.new_ball_cost) PulseBasic();
  if (!BallTypes::GetLockedOfType("reward").empty()) PulseReward();
}

void BallMenu::PulseBasic() { StartPulse(*this, "PulseBasic", coinBtnBasic, &BallMenu::PulseBasic); }
void BallMenu::PulseFancy() { StartPulse(*this, "PulseFancy", coinBtnFancy, &BallMenu::PulseFancy); }
void BallMenu::PulseReward() { StartPulse(*this, "PulseReward", coinBtnReward, &BallMenu::PulseReward); }

// Both halves are needed: cancelling the tween stops the current pulse, cancelling the invoke
// stops the next one.
void BallMenu::KillPulse() {
  for (GameObject* b : {coinBtnBasic, coinBtnFancy, coinBtnReward})
    if (b) plk::Tween::Cancel(b);
  for (const char* n : {"PulseBasic", "PulseFancy", "PulseReward"}) CancelInvoke(n);
}

void BallMenu::MoveStrip(int32_t section, bool instant) {
  if (!scrollContents || section < 0 || section >= static_cast<int32_t>(snapLocations.size())) return;
  plk::Tween::Cancel(scrollContents);
  if (scrollRect) scrollRect->StopMovement();
  const float x = snapLocations[section];
  if (instant) {
    plk::Vec3 p = scrollContents->localPosition();
    scrollContents->SetLocalPosition({x, p.y, p.z});
  } else {
    plk::Tween::MoveLocalAxis(scrollContents, 0, x, kSnapSeconds, K::Eased(plk::Ease::OutQuad));
  }
}

// A rightward swipe pulls the strip towards higher x, where the lower-numbered section snaps: from
// 1 (755) it goes to 0 (2290.053). The ends do not wrap round.
void BallMenu::FastSectionChange(const std::string& dir) {
  if (dir == "Right" && currentLoc > 0) MoveStrip(currentLoc - 1, false);
  else if (dir == "Left" && currentLoc <= 2) MoveStrip(currentLoc + 1, false);
}

void BallMenu::SlowSectionChange() { MoveStrip(currentLoc, false); }

void BallMenu::TryCoins(const std::string& category) {
  const FBRef& t = CoreTuning::Get();
  const int64_t price = category == "fancy" ? t.new_fancy_cost : t.new_ball_cost;
  if (!pd::saveData || pd::saveData->gold < price) {
    if (gv::core) gv::core->ToggleNeedGold(true);
    return;
  }
  // The gold leaves the record before the draw, so the save in StartRandomGet writes the charge
  // and the prize together.
  pd::saveData->gold -= price;
  if (gv::core) gv::core->UpdateCoins();
  else UpdateCoins();
  StartRandomGet(category);
}

// Draws the prize at once among the skins reported as locked and records it; the roulette only
// acts out a result that is already fixed. Each category has its own list in the save record,
// indexed from its first skin id.
void BallMenu::StartRandomGet(const std::string& category) {
  KillPulse();
  std::vector<const BallType*> available = BallTypes::GetLockedOfType(category);
  SaveData* d = pd::saveData.get();
  if (available.empty() || !d || menuSections.size() < 3) return;  // the hidden groups keep this out
  const BallType* chosen = available[plk::Random::Range(0, static_cast<int>(available.size()))];
  GameObject* lock = gv::core ? gv::core->Lock : nullptr;
  // Covers a missing list as well as an index outside it, so put leaves a list that is too short
  // alone instead of writing past its end.
  auto has = [](const SaveData::IntList& list, int i) { return list && i >= 0 && i < list->Count(); };
  auto put = [&has](SaveData::IntList& list, int i, int32_t v) {
    if (has(list, i)) list->Set(i, v);
  };
  if (category == "basic") {
    MoveStrip(0, true);
    menuSections[0]->RandomChoice(chosen, available);
    put(d->basicBalls, chosen->_id, 1);
  } else if (category == "fancy") {
    MoveStrip(1, true);
    menuSections[1]->RandomChoice(chosen, available);
    // The fancy lists start at skin id 9, so id 12 uses slot 3.
    const int i = chosen->_id - 9;
    const int32_t exp = has(d->fancyBallsEXP, i) ? (*d->fancyBallsEXP)[i] + 1 : 0;
    put(d->fancyBallsEXP, i, exp);
    // Fancy skins unlock by progress, one step per draw. With 1 stored and a maximum of 3, exp
    // becomes 2 and is saved, and the method leaves with the skin locked and the equipped one
    // unchanged; the next draw of that skin reaches 3 and unlocks it.
    if (has(d->fancyBallsEXPMax, i) && exp < (*d->fancyBallsEXPMax)[i]) {
      pd::save();
      // The roulette runs on this early path too, so the lock has to go up here as well.
      K::Show(lock, true);
      CheckFullUp();
      return;
    }
    put(d->fancyBalls, i, 1);
  } else {
    MoveStrip(2, true);
    menuSections[2]->RandomChoice(chosen, available);
    // Reward skins start at id 27, so id 30 uses slot 3.
    put(d->rewardBalls, chosen->_id - 27, 1);
  }
  d->activeBallType = chosen->_id;
  pd::save();
  // Raising the lock after RandomChoice is still in time: even with a single candidate, the step
  // that lowers it is queued 0.2 seconds ahead.
  K::Show(lock, true);
  CheckFullUp();
}

// The payout depends on the section in view when this is called: a skin draw in section 2, gold in
// the others.
void BallMenu::GiveReward() {
  if (currentLoc == 2) {
    StartRandomGet("reward");
    CheckFullUp();
    return;
  }
  if (!pd::saveData) return;
  const int64_t old = pd::saveData->gold;
  pd::saveData->gold = Util::AddClamped(pd::saveData->gold, CoreTuning::Get().ball_menu_reward_amount);
  if (coinDisplay) {
    CoinText* shown = coinDisplay;
    plk::Tween::Value(&gameObject(), static_cast<float>(old), static_cast<float>(pd::saveData->gold), 2,
                      [shown](float v) { shown->SetAmt(static_cast<int32_t>(v)); });
  }
  // The last of the 50 coins leaves at 49 * 0.025 = 1.225 seconds, before the 2-second count-up
  // ends. The KillPulse inside CheckFullUp cancels by name and leaves these calls alone.
  for (int i = 0; i < kRewardCoins; ++i) Invoke("FireCoin", i * kRewardCoinGap, [this] { FireCoin(); });
  CheckFullUp();
  if (gv::core) gv::core->ToggleNeedGold(false);
}

void BallMenu::FireCoin() {
  if (gv::core && menuDots.size() > 1 && coinDisplay)
    gv::core->FireCoin(&menuDots[1]->gameObject(), &coinDisplay->gameObject(), true);
}

namespace {
constexpr float kTileStep = 320;
constexpr float kViewHalfWidth = 540;  // the strip's viewport is the canvas's width

// A buy button: a caption over its price.
GameObject* BuyButton(const char* command, GameObject* parent, plk::Vec2 pos, const char* caption, CoinText** price) {
  GameObject* b = K::PillButton(command, parent, pos, {430, 200}, "", K::kGold, K::kGoldDark);
  plk::Text* t = UiBuilder::Label("Title", b, {0, 42}, {400, 60}, caption, 44, K::kWhite);
  t->outlineColor = K::kGoldDark;
  t->outlineWidth = 0.18f;
  *price = CoinText::Build("Price", b, {0, -22}, 60);
  return b;
}

// An ad button: the video marker over the gold it pays.
GameObject* AdButton(const char* command, GameObject* parent, plk::Vec2 pos, const char* caption, CoinText** amount) {
  if (!amount)  // nothing paid in gold: the plain ad button, its caption centred beside the marker
    return K::PillButton(command, parent, pos, {620, 190}, caption, K::kGo, K::kGoDark, "video");
  GameObject* b = K::PillButton(command, parent, pos, {430, 200}, "", K::kGo, K::kGoDark);
  K::Icon("Video", b, "video", {-150, 40}, 64);
  plk::Text* t = UiBuilder::Label("Title", b, {30, 42}, {320, 60}, caption, 44, K::kWhite);
  t->outlineColor = K::kGoDark;
  t->outlineWidth = 0.18f;
  *amount = CoinText::Build("Amount", b, {0, -22}, 60);
  return b;
}
}  // namespace

BallMenu* BallMenu::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("BallMenu", canvas);
  root->SetActive(false);
  BallMenu* m = root->AddComponent<BallMenu>();
  root->AddComponent<PopIn>();  // the whoosh as it shows
  plk::Image* bg = root->AddComponent<plk::Image>();
  bg->color = {1, 1, 1, 1};
  plk::UICornersGradient* g = root->AddComponent<plk::UICornersGradient>();
  g->m_topLeftColor = g->m_topRightColor = {0.20f, 0.16f, 0.45f, 1};
  g->m_bottomLeftColor = g->m_bottomRightColor = {0.07f, 0.08f, 0.22f, 1};

  // Top bar: back and the balance.
  m->backBtn = K::PillButton("ballMenuBack", root, {-360, 840}, {260, 120}, "BACK", K::kNext, K::kNextDark);
  UiBuilder::Panel("CoinBack", root, {300, 840}, {400, 110}, {0, 0, 0, 0.3f}, 55)->raycastTarget = false;
  m->coinDisplay = CoinText::Build("CoinDisplay", root, {300, 840}, 70);

  // The strip, dragged sideways inside its viewport.
  GameObject* view = UiBuilder::Element("ScrollRect", root, {0, 110}, {1080, 1200});
  m->scrollRect = view->AddComponent<plk::ScrollView>();
  m->scrollRect->vertical = false;
  // Elastic edges at the first and last snap: a swipe past either end springs back.
  m->scrollRect->movementType = plk::ScrollMovement::Elastic;
  m->scrollRect->inertia = false;
  view->AddComponent<ScrollContainer>()->scroll = m->scrollRect;
  // The width is 2 * (2290.053 + 540) = 5660.106. At the first snap the strip's left edge then
  // sits at 2290.053 - 2830.053 = -540, the edge of the viewport, so the elastic limits coincide
  // with the end snaps. Changing the outer snapLocations moves both.
  m->scrollContents = UiBuilder::Element("ScrollContents", view, {m->snapLocations[0], 0},
                                           {2 * (m->snapLocations[0] + kViewHalfWidth), 1200});
  m->scrollRect->content = &plk::RectTransform::Of(*m->scrollContents);

  for (int s = 0; s < 4; ++s) {
    const plk::Color accent = Util::GetColor(kDotColors[s], 1);
    // A page sits at minus its snap, so moving the strip to that snap centres it: -755 + 755 = 0.
    GameObject* page = UiBuilder::Element(std::string("Section") + kCategories[s], m->scrollContents,
                                          {-m->snapLocations[s], 0}, {1040, 1200});
    MenuBlock* block = page->AddComponent<MenuBlock>();
    plk::Image* card = UiBuilder::Panel("Card", page, {0, -40}, {1010, 1040}, {accent.r, accent.g, accent.b, 0.16f}, 70);
    card->raycastTarget = false;
    block->title = K::Title("Title", page, {0, 540}, "", K::kTitleSize * 0.85f, accent);
    for (int i = 0; i < 9; ++i) {
      // Tiles fill row by row from the top left: i = 0 lands at (-320, 280), i = 8 at (320, -360).
      const plk::Vec2 pos{(i % 3 - 1) * kTileStep, -40 + (1 - i / 3) * kTileStep};
      block->entryList.push_back(BallEntry::Build(page, pos, accent));
    }
    m->menuSections.push_back(block);
  }

  for (int s = 0; s < 4; ++s) {
    plk::Image* dot = UiBuilder::Panel(std::string("Dot") + std::to_string(s), root, {-105.0f + s * 70.0f, -520},
                                       {42, 42}, Util::GetColor("484848", 1));
    dot->shape = plk::UiShape::Circle;
    dot->raycastTarget = false;
    m->menuDots.push_back(dot);
  }

  // One action group per section, under the dots.
  m->rewardButtons = UiBuilder::Element("RewardButtons", root, {0, -700}, {1000, 220});
  m->coinBtnBasic = BuyButton("ballMenuCoins", m->rewardButtons, {-235, 0}, "RANDOM BALL", &m->coinDisplayBasicPrice);
  AdButton("ballMenuReward", m->rewardButtons, {235, 0}, "FREE", &m->coinDisplayBasic);
  m->rewardButtonsFancy = UiBuilder::Element("RewardButtonsFancy", root, {0, -700}, {1000, 220});
  m->coinBtnFancy =
      BuyButton("ballMenuCoinsFancy", m->rewardButtonsFancy, {-235, 0}, "FANCY BALL", &m->coinDisplayFancyPrice);
  AdButton("ballMenuRewardFancy", m->rewardButtonsFancy, {235, 0}, "FREE", &m->coinDisplayFancy);
  m->rewardButtonsReward = UiBuilder::Element("RewardButtonsReward", root, {0, -700}, {1000, 220});
  m->coinBtnReward = AdButton("ballMenuRewardReward", m->rewardButtonsReward, {0, 0}, "WIN A BALL", nullptr);
  m->keyShow = UiBuilder::Element("KeyShow", root, {0, -700}, {1000, 260});
  // The hint under the dots, the keys under it, both clear of the banner.
  m->keyDisplay = KeyDisplay::Build(m->keyShow, {0, -15}, 120);
  plk::Text* hint = UiBuilder::Label("Hint", m->keyShow, {0, 105}, {940, 70}, "Collect 3 keys to open the chest room",
                                     K::kSmallSize, K::kMuted);
  hint->wordWrap = false;
  // SetIndex later shows the one group that belongs to the section in view.
  for (GameObject* grp : {m->rewardButtons, m->rewardButtonsFancy, m->rewardButtonsReward, m->keyShow})
    grp->SetActive(false);
  return m;
}

void BallMenu::RegisterCommands() {
  ButtonCommands::Register("ballMenuBack", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.ballMenu) c.ballMenu->Close();
    c.KillBalls();
    c.SendBall(false);  // the ball at the drop point shows the skin now selected
  });
  ButtonCommands::Register("ballMenuReward", ButtonCommands::Reward("newBall"));
  ButtonCommands::Register("ballMenuRewardFancy", ButtonCommands::Reward("newBall"));
  ButtonCommands::Register("ballMenuRewardReward", ButtonCommands::Reward("newBallReward"));
  ButtonCommands::Register("ballMenuCoins", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.ballMenu) c.ballMenu->TryCoins("basic");
  });
  ButtonCommands::Register("ballMenuCoinsFancy", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.ballMenu) c.ballMenu->TryCoins("fancy");
  });
  // The tile is looked up from the button that sent the command, so a BallEntry must sit on the
  // same object as its ButtonCore; otherwise the tap selects nothing.
  ButtonCommands::Register("ballEntry", [](CoreApi&, ButtonCore* source) {
    ButtonCommands::Tap();
    BallEntry* entry = source ? source->gameObject().GetComponent<BallEntry>() : nullptr;
    if (entry) entry->SelectMe();
  });
  ButtonCommands::Register("ballsMenuOpen", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.ballMenu) c.ballMenu->Open();
  });
}
