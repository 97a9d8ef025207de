// The controller's reward grants: what every rewarded ad pays once it closes, and the small
// operations of the ad and popup flows.
#include <functional>
#include <string>

#include "analytics/GA.h"
#include "collection/BallMenu.h"
#include "common/gv.h"
#include "common/pd.h"
#include "game/Core.h"
#include "screens/ChestPopup.h"
#include "screens/LevelComplete.h"
#include "screens/NewBallPopup.h"
#include "screens/PickChestPopup.h"
#include "screens/SkipLevelBtn.h"

namespace {
// One row of the reward table: the grant, what an ad not watched to the end does, and the two
// analytics events of a grant ("Reward_..." with the level, then the level text + level, -1).
struct RewardRow {
  const char* type;
  std::function<void(Core&)> granted;
  std::function<void(Core&)> notCompleted;
  const char* grantEvent;
  const char* levelEvent;
  bool continuesAfterEvents = false;  // "doubleXP" continues its screen after the events
  bool (*refused)() = nullptr;        // true when the grant no longer applies: nothing given, no events
};

const std::vector<RewardRow>& Table() {
  static const std::vector<RewardRow> rows = {
      {"skipLevel",
       [](Core& c) {
         gv::levelDone = false;
         c.StartScreenClosed();
         c.CheckFireComplete(true);
       },
       [](Core& c) {
         if (c.skipLvlBtn) c.skipLvlBtn->Show();
       },
       "Reward_SkipLevel", "RW_SkipLevel:Level", false,
       // Balls play on under the ad: a stage decided meanwhile is not completed a second time,
       // which would skip the next stage too.
       [] { return gv::levelDone; }},
      {"anotherBall", [](Core& c) { c.PostInterstitial(true, true, false); },
       [](Core& c) { c.PostInterstitial(true, false, false); }, "Reward_ExtraBall", "RW_ExtraBall:Level"},
      {"doubleMultipliers", [](Core& c) { c.TriggerDoubleMultipliers(); }, nullptr, "Reward_DoubleMultipliers",
       "RW_DoubleMultipliers:Level"},
      {"doubleXP",
       [](Core& c) {
         gv::didWatchVideoForPresent = true;
         if (c.levelComplete) c.levelComplete->TriggerDoubleXP();
       },
       nullptr, "Reward_GetPresent", "RW_GetPresent:Level", true},
      {"specialBall",
       [](Core& c) {
         if (c.newBallPopup) c.newBallPopup->GotReward();
       },
       [](Core& c) {
         if (c.newBallPopup) c.newBallPopup->Close();
       },
       "Reward_SpecialBall", "RW_SpecialBall:Level"},
      {"newBall",
       [](Core& c) {
         if (c.ballMenu) c.ballMenu->GiveReward();
       },
       nullptr, "Reward_GetCoins", "RW_GetCoins:Level"},
      {"newBallReward",
       [](Core& c) {
         if (c.ballMenu) c.ballMenu->GiveReward();
       },
       nullptr, "Reward_GetBallFromAd", "RW_GetBallFromAd:Level"},
      {"moreKeys",
       [](Core& c) {
         if (c.pickChestPopup) c.pickChestPopup->GiveKeys();
       },
       nullptr, "Reward_Keys", "RW_Keys:Level"},
      {"presentBonus",
       [](Core& c) {
         if (c.chestPopup) c.chestPopup->GiveReward();
       },
       [](Core& c) {
         if (c.chestPopup) c.chestPopup->Close();
       },
       "Reward_PresentExtra", "RW_PresentExtra:Level"},
      {"openPresent",
       [](Core& c) {
         if (c.chestPopup) c.chestPopup->OpenPresent();
       },
       [](Core& c) {
         if (c.chestPopup) c.chestPopup->Close();
       },
       "Reward_OpenPresent", "RW_OpenPresent:Level"},
  };
  return rows;
}
}  // namespace

void Core::GiveReward(const std::string& type, bool gotReward) {
  const RewardRow* row = nullptr;
  for (const RewardRow& r : Table())
    if (type == r.type) row = &r;
  if (!row) return;
  if (!gotReward) {
    if (row->notCompleted) row->notCompleted(*this);
    return;
  }
  if (row->refused && row->refused()) return;
  row->granted(*this);
  // Read after the grant: a grant that completes the stage reports the raised level.
  const int32_t rawLevel = pd::saveData ? pd::saveData->rawLevel : 0;
  GA::LogCustom(row->grantEvent, static_cast<float>(rawLevel));
  GA::LogCustom(row->levelEvent + std::to_string(rawLevel), -1);
  if (row->continuesAfterEvents) CheckHasKeys();
}

void Core::TriggerDoubleMultipliers() {
  gv::triggerDoubleMultipliers = 1;
  StartScreenClosed();
}

void Core::FinishAdLock() {
  gv::adLock = false;
}

void Core::NewBallClosed() {
  if (pd::saveData) GA::LogLevelStart(pd::saveData->rawLevel);
  SendBall(false);
}
