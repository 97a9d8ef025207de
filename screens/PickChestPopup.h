#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
}
struct BallType;
class Chest;
class BallImage;
class KeyDisplay;
class CoinText;

// The chest room: nine chests, three keys, a key skin or gold as the best prize.
class PickChestPopup : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  static constexpr int32_t kKeys = 3;
  static constexpr int32_t kNoSkin = 999;

  std::vector<Chest*> chests;
  BallImage* rewardItem = nullptr;
  plk::GameObject* moreKeysBtn = nullptr;
  plk::GameObject* continueBtn = nullptr;
  plk::GameObject* noThanksBtn = nullptr;
  KeyDisplay* keyDisplay = nullptr;
  plk::GameObject* ownedCheck = nullptr;
  CoinText* coinTxt = nullptr;
  CoinText* bestCoinReward = nullptr;
  std::vector<int32_t> rewardGold = {-1, 30, 25, 50, 10, 75, 35, 150, 300};
  const BallType* bestReward = nullptr;
  bool hasCollectedBest = false;
  int32_t totalChestsOpened = 0;

  void Open();
  void Close();
  void GiveKeys();  // the "moreKeys" ad was watched
  void UpdateCoins();
  int32_t GetRewardID() const;
  void ChestOpened();
  void ChestIntro();
  void Pulse();
  void KillPulse();
  void ShowNoThanks();

  static PickChestPopup* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
};
