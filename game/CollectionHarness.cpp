/*
 * Adds a "collection" section to the harness dump and a "give" command that changes the save. Both
 * are registered once as callbacks holding a reference to the controller, so the CoreApi passed to
 * Register must outlive them. The dump looks up the ball menu and the chest popup on each call and
 * writes null for one that is absent. The command parses its whole input before it writes, then
 * has the controller refresh the displays.
 */
#include "game/CollectionHarness.h"

#include <charconv>
#include <string>
#include <vector>

#include "collection/BallEntry.h"
#include "collection/BallMenu.h"
#include "collection/MenuBlock.h"
#include "common/BallType.h"
#include "common/CoinText.h"
#include "common/CoreApi.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Harness.h"
#include "platform/Json.h"
#include "screens/Chest.h"
#include "screens/PickChestPopup.h"

using plk::Json;

namespace {
// A null object counts as not shown, and so does an active one under an inactive parent.
bool Shown(plk::GameObject* o) { return o && o->activeInHierarchy(); }

Json MenuSection(BallMenu& m) {
  Json j = Json::Object();
  j.Set("currentLoc", m.currentLoc);
  j.Set("stripX", m.scrollContents ? Json(m.scrollContents->localPosition().x) : Json(nullptr));
  // Names and objects pair up by index, and the dump names differ from the fields: rewardButtons
  // is published as "basicButtons", rewardButtonsReward as "rewardButtons".
  const char* groups[4] = {"basicButtons", "fancyButtons", "rewardButtons", "keyShow"};
  plk::GameObject* objs[4] = {m.rewardButtons, m.rewardButtonsFancy, m.rewardButtonsReward, m.keyShow};
  for (int i = 0; i < 4; ++i) j.Set(groups[i], Shown(objs[i]));
  Json sections = Json::Array();
  for (MenuBlock* b : m.menuSections) {
    Json s = Json::Object();
    s.Set("rouletteStep", b->randomLoc);
    // Running is read from the block's pending scheduled calls, so these strings must match the
    // names the block schedules them under.
    s.Set("rouletteRunning", b->IsInvoking("HighlightRandom") || b->IsInvoking("HighlightFinal") ||
                                 b->IsInvoking("WinFinal"));
    s.Set("winner", b->randomWinner && b->randomWinner->savedData ? Json(b->randomWinner->savedData->_id)
                                                                  : Json(nullptr));
    Json locked = Json::Array();
    // An entry without saved data has no id to report and is left out.
    for (BallEntry* e : b->entryList)
      if (e->savedData && e->isLocked) locked.push_back(Json(e->savedData->_id));
    s.Set("locked", std::move(locked));
    sections.push_back(std::move(s));
  }
  j.Set("sections", std::move(sections));
  return j;
}

Json ChestSection(PickChestPopup& p) {
  Json j = Json::Object();
  j.Set("bestReward", p.GetRewardID());
  j.Set("opened", p.totalChestsOpened);
  Json prizes = Json::Array();
  for (Chest* c : p.chests) prizes.push_back(Json(c->rewardAmt));
  j.Set("prizes", std::move(prizes));
  j.Set("moreKeysBtn", Shown(p.moreKeysBtn));
  j.Set("noThanksBtn", Shown(p.noThanksBtn));
  j.Set("continueBtn", Shown(p.continueBtn));
  return j;
}
}  // namespace

void CollectionHarness::Register(CoreApi& core) {
  plk::Harness::AddDumpSection("collection", [&core] {
    Json j = Json::Object();
    j.Set("ballMenu", core.ballMenu ? MenuSection(*core.ballMenu) : Json(nullptr));
    j.Set("chestRoom", core.pickChestPopup ? ChestSection(*core.pickChestPopup) : Json(nullptr));
    return j;
  });
  plk::Harness::RegisterCommand("give", [&core](const std::vector<std::string>& a, std::string* error) {
    const char* usage = "give gold|keys N";
    int64_t n = 0;
    if (a.size() != 2 || !pd::saveData) return *error = usage, false;
    // The number must fill the whole argument: "12x" stops at the x and fails the end check, and a
    // value too large for 64 bits sets ec. Zero is accepted, negatives are not.
    auto [p, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), n);
    if (ec != std::errc() || p != a[1].data() + a[1].size() || n < 0) return *error = usage, false;
    if (a[0] == "gold") pd::saveData->gold = n;
    else if (a[0] == "keys") pd::saveData->keys = static_cast<int32_t>(n);
    else return *error = usage, false;
    core.UpdateCoins();
    return true;
  });
}
