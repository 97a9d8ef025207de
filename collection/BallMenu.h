#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
class Image;
class Text;
class ScrollView;
}  // namespace plk
class MenuBlock;
class KeyDisplay;
class CoinText;

// The ball collection screen: four sections on one swiped strip, buying and winning skins.
class BallMenu : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  static constexpr float kSnapSeconds = 0.5f;

  plk::Text* sectionTitle = nullptr;
  std::vector<MenuBlock*> menuSections;  // 0 basic, 1 fancy, 2 reward, 3 key
  std::vector<plk::Image*> menuDots;     // dot 1 is where flying coins start
  plk::GameObject* rewardButtons = nullptr;
  plk::GameObject* rewardButtonsFancy = nullptr;
  plk::GameObject* rewardButtonsReward = nullptr;
  plk::GameObject* keyShow = nullptr;
  KeyDisplay* keyDisplay = nullptr;
  plk::Text* rewardPrice = nullptr;
  CoinText* coinDisplay = nullptr;
  plk::GameObject* coinBtnBasic = nullptr;
  plk::GameObject* coinBtnFancy = nullptr;
  plk::GameObject* coinBtnReward = nullptr;
  CoinText* coinDisplayBasic = nullptr;
  CoinText* coinDisplayFancy = nullptr;
  CoinText* coinDisplayReward = nullptr;
  CoinText* coinDisplayBasicPrice = nullptr;
  CoinText* coinDisplayFancyPrice = nullptr;
  plk::GameObject* scrollContents = nullptr;
  plk::ScrollView* scrollRect = nullptr;
  plk::GameObject* animateObject = nullptr;
  plk::GameObject* backBtn = nullptr;
  std::vector<float> snapLocations = {2290.053f, 755, -745, -2290.052f};
  int32_t currentLoc = -1;

  void Open();
  void Close();
  void TryCoins(const std::string& category);  // "basic" or "fancy"
  void GiveReward();                           // the ball-menu ad was watched
  void UpdateCoins();
  void FastSectionChange(const std::string& dir);
  void SlowSectionChange();
  void Refresh();
  void EndRandomGet();
  int32_t GetCurrentLoc() const { return currentLoc; }
  void SetDetails();
  void SetIndex(int32_t loc);
  void CheckFullUp();
  void StartRandomGet(const std::string& category);
  void KillPulse();
  void PulseBasic();
  void PulseFancy();
  void PulseReward();
  void FireCoin();
  // The section that a strip position shows: the thresholds are 1528, 11 and -1530.
  static int32_t SectionAt(float x);

  void Update() override;

  static BallMenu* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
  void MoveStrip(int32_t section, bool instant);
};
