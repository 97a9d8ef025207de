/*
 * Builds and runs one tile of the ball collection. Build creates the tile's objects, then
 * SetDetails binds a skin and works out from pd::saveData whether it is equipped, locked or partly
 * earned. SelectMe acts on that result: it stores the chosen id in the save record and restarts
 * play through gv::core. PulseRewardXP and SetRandomHighlight only animate parts that Build made.
 */
#include "collection/BallEntry.h"

#include <string>

#include "collection/BallMenu.h"
#include "common/BallImage.h"
#include "common/BallType.h"
#include "common/ButtonCore.h"
#include "common/CoreApi.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/UiBurst.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using plk::GameObject;
namespace K = ScreenKit;

namespace {
// The ownership flag of the skin at `index` of its category's list; 0 when the list is short.
bool Owned(const BallType& skin, int index) {
  SaveData* d = pd::saveData.get();
  if (!d) return false;
  // The basic list is also the fallback for a category that matches none of the names below.
  const SaveData::IntList* flags = &d->basicBalls;
  if (skin._category == "fancy") flags = &d->fancyBalls;
  else if (skin._category == "key") flags = &d->keyBalls;
  else if (skin._category == "reward") flags = &d->rewardBalls;
  // Only a flag of exactly 1 counts as owned; a missing list or an index out of range reads as not
  // owned.
  return *flags && index >= 0 && index < (*flags)->Count() && (**flags)[index] == 1;
}

int At(const SaveData::IntList& list, int i) {
  return list && i >= 0 && i < list->Count() ? (*list)[i] : 0;
}
}  // namespace

void BallEntry::SetDetails(const BallType* skin, int index) {
  // Stored even when null, which makes SelectMe do nothing, while the tile keeps its previous
  // look. The pointer is kept, not the skin, so the skin must outlive its use here.
  savedData = skin;
  if (!skin) return;
  if (sphere) {
    sphere->SetType(skin);
  }
  const bool equipped = pd::saveData && pd::saveData->activeBallType == skin->_id;
  K::Show(highlight ? &highlight->gameObject() : nullptr, equipped);
  isLocked = !Owned(*skin, index);
  bool badge = false;
  if (isLocked && skin->_category == "fancy" && pd::saveData) {
    // Progress lists start at skin id 9: id 9 reads entry 0, id 12 entry 3. At returns 0 for an id
    // outside the list, so the label then shows 0/0.
    const int got = At(pd::saveData->fancyBallsEXP, skin->_id - 9);
    const int goal = At(pd::saveData->fancyBallsEXPMax, skin->_id - 9);
    if (rewardXPTxt) rewardXPTxt->text = std::to_string(got) + "/" + std::to_string(goal);
    // A goal of 0 would divide by zero, so the bar stays empty; 1 of 3 fills a third of it.
    if (rewardFill) rewardFill->fillAmount = goal > 0 ? static_cast<float>(got) / static_cast<float>(goal) : 0;
    badge = true;
  }
  K::Show(rewardXP, badge);
  K::Show(sphere ? &sphere->gameObject() : nullptr, !isLocked);
  K::Show(question ? &question->gameObject() : nullptr, isLocked);
  if (question) {
    const std::string& c = skin->_category;
    question->SetMaterial(c == "fancy" ? "GoldTest" : c == "key" ? "PurpTest" : c == "reward" ? "RainTest" : "");
  }
}

void BallEntry::SelectMe() {
  if (isLocked || !savedData || !pd::saveData) return;
  CoreApi* core = gv::core;
  // Picking the skin already in use changes no saved state, so the menu closes without a refresh,
  // but the balls are still cleared and a new one sent.
  if (pd::saveData->activeBallType == savedData->_id) {
    if (core && core->ballMenu) core->ballMenu->Close();
    if (core) {
      core->KillBalls();
      core->SendBall(false);
    }
    return;
  }
  // Set before the menu refresh below, because a tile's SetDetails compares this id with its own
  // skin to show the equipped plate.
  pd::saveData->activeBallType = savedData->_id;
  if (core) {
    core->KillBalls();
    core->SendBall(false);
  }
  if (core && core->ballMenu) {
    core->ballMenu->SetDetails();
    core->ballMenu->Close();
  }
}

void BallEntry::PulseRewardXP() {
  // SetDetails shows the pill only for a locked fancy skin, so other tiles ignore the pulse.
  if (!rewardXP || !rewardXP->activeSelf()) return;
  plk::TweenOptions o;
  o.pingPong = 1;
  plk::Tween::Scale(rewardXP, {2, 2, 2}, 0.5, o);
}

void BallEntry::SetRandomHighlight(bool on) {
  K::Show(highlightRandomize, on);
  if (!on || !highlightRandomize) return;
  // Each lit step pops the plate a little, so the roulette reads as a wheel clicking round.
  plk::Tween::Cancel(highlightRandomize);
  // A cancelled pop can leave the plate partly scaled; starting again from 1 keeps quick repeats
  // from building on each other.
  K::SetScale(highlightRandomize, 1);
  plk::Tween::Scale(highlightRandomize, {kRoulettePop, kRoulettePop, 1}, 0.12, K::Eased(plk::Ease::Punch));
}

BallEntry* BallEntry::Build(GameObject* parent, plk::Vec2 pos, plk::Color accent) {
  constexpr float kTile = 290;
  plk::Image* face = UiBuilder::Panel("BallEntry", parent, pos, {kTile, kTile}, {1, 1, 1, 0.12f}, 46);
  GameObject* o = &face->gameObject();
  o->AddComponent<plk::Button>();
  o->AddComponent<ButtonCore>()->buttonID = "ballEntry";
  BallEntry* e = o->AddComponent<BallEntry>();
  // At 310 against the tile's 290, the plate shows a rim of 10 on each side.
  e->highlightRandomize = &UiBuilder::Panel("Roulette", o, {0, 0}, {kTile + 20, kTile + 20}, {1, 1, 1, 0.95f}, 54)
                               ->gameObject();
  e->highlightRandomize->SetActive(false);
  e->highlight = UiBuilder::Panel("Equipped", o, {0, 0}, {kTile, kTile}, {accent.r, accent.g, accent.b, 0.55f}, 46);
  e->highlight->raycastTarget = false;
  e->highlight->gameObject().SetActive(false);
  e->sphere = BallImage::Build("Sphere", o, {0, 8}, 190);
  e->question = QuestionBall::Build("Question", o, {0, 8}, 190);
  // Derived from position, so a tile keeps the same angle on each build: at (100, 200) it is 11 +
  // 14 = 25 degrees.
  e->question->turnDegrees = pos.x * 0.11f + pos.y * 0.07f;  // tiles out of step, like real models
  // Fancy progress: a gold pill under the ball with its fill and "1/3".
  e->rewardXP = UiBuilder::Element("RewardXP", o, {0, -112}, {170, 54});
  UiBuilder::Panel("Back", e->rewardXP, {0, 0}, {170, 54}, K::kInk, 27)->raycastTarget = false;
  e->rewardFill = UiBuilder::Panel("Fill", e->rewardXP, {0, 0}, {160, 44}, K::kGold, 22);
  e->rewardFill->raycastTarget = false;
  e->rewardFill->fillMethod = plk::UiFillMethod::Horizontal;
  e->rewardXPTxt = UiBuilder::Label("Txt", e->rewardXP, {0, 0}, {170, 54}, "0/0", 38, K::kWhite);
  e->rewardXPTxt->outlineColor = K::kInk;
  e->rewardXPTxt->outlineWidth = 0.2f;
  e->rewardXP->SetActive(false);
  UiBurst::Look look;
  look.color = accent;
  look.count = 18;
  look.size = 34;
  look.distance = 260;
  e->explode = UiBurst::Build("Explode", o, {0, 0}, look);
  return e;
}
