/*
 * Maps command names to the functions that screens register for them. A screen fills the table
 * first; a later run looks the name up and calls its function with the controller and the button
 * that sent it. The table is shared by the whole program, so entries stay until replaced or reset.
 */
#include "common/ButtonCommands.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "common/CoreApi.h"
#include "common/Util.h"

namespace {
// A local static is built on first use, so registering works however early it happens.
std::unordered_map<std::string, ButtonCommands::Command>& Table() {
  static std::unordered_map<std::string, ButtonCommands::Command> table;
  return table;
}
}  // namespace

const std::vector<std::string>& ButtonCommands::Names() {
  static const std::vector<std::string> names = {
      "toggleAnalytics", "togglePersonalized", "settings", "gdprPopup", "debug", "audio", "haptics", "language", "restore",
      "removeAds", "skipLevel", "ballMenuBack", "ballMenuReward", "ballMenuRewardFancy", "ballMenuRewardReward",
      "ballMenuCoins", "ballMenuCoinsFancy", "ballEntry", "ballsMenuOpen", "closeNeedGold", "presentNoThanks",
      "doublePresent", "chestRoom", "openChest", "moreKeys", "chestNoThanks", "chestContinue", "openPresent",
      "retry", "next", "nextOutOfBalls", "nextNewBall", "anotherBall", "doubleIt", "doubleXP", "getSpecialBall",
      "noThanksDouble", "removeAdsDiscount", "noThanksAds", "debugLvl", "debugBalls", "debugClose",
  };
  return names;
}

void ButtonCommands::Register(const std::string& name, Command command) {
  // Catches misspelt names in builds with asserts on.
  assert(std::find(Names().begin(), Names().end(), name) != Names().end() &&
         "a button command must be one of the dispatcher's names");
  Table()[name] = std::move(command);
}

bool ButtonCommands::Run(CoreApi& core, const std::string& name, ButtonCore* source) {
  // Uses find because operator[] would insert an empty command, and Registered would then report
  // it.
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  it->second(core, source);
  return true;
}

bool ButtonCommands::Registered(const std::string& name) { return Table().count(name) != 0; }

void ButtonCommands::Reset() { Table().clear(); }

void ButtonCommands::Tap() { Util::Vibrate(plk::HapticPattern::Selection); }

ButtonCommands::Command ButtonCommands::Reward(const char* type) {
  // Captures the pointer, not the text, so `type` must outlive the command, as a string literal
  // does.
  return [type](CoreApi& core, ButtonCore*) {
    Tap();
    core.ShowReward(type);
  };
}
