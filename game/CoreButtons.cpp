// The controller's button command dispatch: every button of every screen sends its command name
// here, and this table says what each one does.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "collection/BallEntry.h"
#include "collection/BallMenu.h"
#include "common/ButtonCore.h"
#include "common/CoreTuning.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "game/Core.h"
#include "monetisation/Ads.h"
#include "monetisation/ConsentToggle.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/PersistentData.h"
#include "monetisation/StoreCore.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "playfield/MeterManager.h"
#include "screens/Chest.h"
#include "screens/ChestPopup.h"
#include "screens/DebugDot.h"
#include "screens/DebugLayer.h"
#include "screens/DebugMenu.h"
#include "screens/DoubleMultipliers.h"
#include "screens/LevelComplete.h"
#include "screens/MaxOverlay.h"
#include "screens/NeedGoldPopup.h"
#include "screens/NewBallPopup.h"
#include "screens/OutOfBalls.h"
#include "screens/PickChestPopup.h"
#include "screens/RemoveAdsPopup.h"
#include "screens/SkipLevelBtn.h"

namespace {
using Command = std::function<void(Core&, ButtonCore*)>;

constexpr int32_t kDebugTapsToShow = 10;

// A selection haptic, with the vibration setting and lock.
void Tap() {
  Util::Vibrate(plk::HapticPattern::Selection);
}

// A tap, then a rewarded ad paying for `type`.
Command Reward(const char* type) {
  return [type](Core& c, ButtonCore*) {
    Tap();
    if (c.adsRef) c.adsRef->ShowReward(type);
  };
}

// Leaving the chest room: the level is over, the interstitial step builds the next one.
void LeaveChestRoom(Core& c, ButtonCore*) {
  Tap();
  if (c.pickChestPopup) c.pickChestPopup->Close();
  gv::freshLevel = true;
  if (c.adsRef) c.adsRef->ShowInterstitial(false, false);
}

// The commands in the dispatcher's order.
const std::vector<std::pair<const char*, Command>>& Commands() {
  static const std::vector<std::pair<const char*, Command>> table = {
      {"toggleAnalytics",
       [](Core& c, ButtonCore*) {
         GDPRManager* g = c.gdprManager;
         if (g && g->analyticsToggle && g->persistantData) g->analyticsToggle->Toggle(!g->persistantData->analyticsOn);
       }},
      {"togglePersonalized",
       [](Core& c, ButtonCore*) {
         GDPRManager* g = c.gdprManager;
         if (g && g->personalToggle && g->persistantData)
           g->personalToggle->Toggle(!g->persistantData->personalisedAds);
       }},
      {"settings",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.debugLayer) c.debugLayer->counter = 0;
         if (c.maxOverlay) c.maxOverlay->Toggle();
       }},
      {"gdprPopup",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.gdprManager) c.gdprManager->BeginOptions();
       }},
      {"debug",
       [](Core& c, ButtonCore*) {
         if (!c.debugLayer) return;
         if (++c.debugLayer->counter == kDebugTapsToShow) c.debugLayer->Show();
       }},
      {"audio",
       [](Core& c, ButtonCore*) {
         Tap();
         pd::saveData->audioEnabled = !pd::saveData->audioEnabled;
         if (c.maxOverlay) c.maxOverlay->UpdateAudio();
         pd::save();
       }},
      {"haptics",
       [](Core& c, ButtonCore*) {
         pd::saveData->haptics = !pd::saveData->haptics;
         if (c.maxOverlay) c.maxOverlay->UpdateHaptics();
         Tap();  // after the flip: felt only when vibration was just switched on
         pd::save();
       }},
      {"language",
       [](Core&, ButtonCore*) {
         Tap();
         static const char* const kCodes[] = {"eng", "fr", "de", "es", "ru", "zh", "ja", "ko"};
         const std::string now = pd::saveData->activeLanguage ? *pd::saveData->activeLanguage : "eng";
         size_t i = 0;
         while (i < std::size(kCodes) && now != kCodes[i]) ++i;
         gv::SetLanguage(kCodes[(i + 1) % std::size(kCodes)]);
       }},
      {"restore",
       [](Core&, ButtonCore*) {
         Tap();
         StoreCore::RestorePurchases();
       }},
      {"removeAds",
       [](Core&, ButtonCore*) {
         Tap();
         StoreCore::BuyItem(StoreCore::RemoveAdsIAP);
       }},
      {"skipLevel",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.skipLvlBtn) c.skipLvlBtn->Hide();
         if (c.adsRef) c.adsRef->ShowReward("skipLevel");
       }},
      {"ballMenuBack",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.ballMenu) c.ballMenu->Close();
         c.KillBalls();
         c.SendBall(false);  // the ball at the drop point shows the skin now selected
       }},
      {"ballMenuReward", Reward("newBall")},
      {"ballMenuRewardFancy", Reward("newBall")},
      {"ballMenuRewardReward", Reward("newBallReward")},
      {"ballMenuCoins",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.ballMenu) c.ballMenu->TryCoins("basic");
       }},
      {"ballMenuCoinsFancy",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.ballMenu) c.ballMenu->TryCoins("fancy");
       }},
      {"ballEntry",
       [](Core&, ButtonCore* source) {
         Tap();
         BallEntry* entry = source ? source->gameObject().GetComponent<BallEntry>() : nullptr;
         if (entry) entry->SelectMe();
       }},
      {"ballsMenuOpen",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.ballMenu) c.ballMenu->Open();
       }},
      {"closeNeedGold",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.needGold) c.needGold->Close();
       }},
      {"presentNoThanks",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.chestPopup) c.chestPopup->Close();
       }},
      {"doublePresent", Reward("presentBonus")},
      {"chestRoom",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.levelComplete) c.levelComplete->Close();
         if (c.pickChestPopup) c.pickChestPopup->Open();
       }},
      {"openChest",
       [](Core&, ButtonCore* source) {
         Tap();
         plk::GameObject* holder = source ? source->gameObject().parent() : nullptr;
         Chest* chest = holder ? holder->GetComponent<Chest>() : nullptr;
         if (chest) chest->OpenChest();
       }},
      {"moreKeys", Reward("moreKeys")},
      {"chestNoThanks", LeaveChestRoom},
      {"chestContinue", LeaveChestRoom},
      {"openPresent", Reward("openPresent")},
      {"retry", [](Core&, ButtonCore*) { Tap(); }},
      {"next",
       [](Core& c, ButtonCore*) {
         Tap();
         c.CheckHasKeys();
       }},
      {"nextOutOfBalls",
       [](Core& c, ButtonCore*) {
         Tap();
         if (gv::retriesThisLevel < CoreTuning::Get().retries_before_ads) {
           c.PostInterstitial(true, false, false);
           gv::retriesThisLevel += 1;
         } else {
           if (c.adsRef) c.adsRef->ShowInterstitial(true, false);
           gv::retriesThisLevel = 0;
         }
       }},
      {"nextNewBall",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.newBallPopup) c.newBallPopup->Close();
       }},
      {"anotherBall",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.adsRef) c.adsRef->ShowReward("anotherBall");
         if (c.outOfBalls) c.outOfBalls->KillTimer();
       }},
      {"doubleIt",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.doubleMultipliers) c.doubleMultipliers->Close();
         if (c.adsRef) c.adsRef->ShowReward("doubleMultipliers");
       }},
      {"doubleXP", Reward("doubleXP")},
      {"getSpecialBall", Reward("specialBall")},
      {"noThanksDouble",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.doubleMultipliers) c.doubleMultipliers->Close();
       }},
      {"removeAdsDiscount",
       [](Core&, ButtonCore*) {
         Tap();
         StoreCore::BuyItem(StoreCore::RemoveAdsDealIAP);
       }},
      {"noThanksAds",
       [](Core& c, ButtonCore*) {
         Tap();
         if (c.removeAdsPopup) c.removeAdsPopup->Close();
       }},
      {"debugLvl",
       [](Core& c, ButtonCore* source) {
         DebugDot* dot = source ? source->gameObject().GetComponent<DebugDot>() : nullptr;
         if (dot && c.debugMenu) c.debugMenu->LoadLevel(dot->savedID, dot->savedBoss);
       }},
      {"debugBalls",
       [](Core& c, ButtonCore*) {
         if (c.debugMenu) c.debugMenu->UnlockAllBalls();
       }},
      {"debugClose",
       [](Core& c, ButtonCore*) {
         if (c.maxOverlay) c.maxOverlay->Toggle(false);
         if (c.meterManager) c.meterManager->UpdateMeter(false);
         if (c.debugMenu) c.debugMenu->Close();
       }},
  };
  return table;
}

const Command* Find(const std::string& command) {
  static const std::unordered_map<std::string, const Command*> byName = [] {
    std::unordered_map<std::string, const Command*> m;
    for (const auto& [name, run] : Commands()) m.emplace(name, &run);
    return m;
  }();
  auto it = byName.find(command);
  return it == byName.end() ? nullptr : it->second;
}
}  // namespace

void Core::ButtonClick(const std::string& command, ButtonCore* source) {
  plk::Log::Message("Button Clicked: " + command);
  if (const Command* run = Find(command)) (*run)(*this, source);
}
