#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
class Image;
class Text;
}  // namespace plk
class CoinText;
class KeyDisplay;
class UiBurst;

// The level-complete screen: counts the level, pays its coins, fills the bar towards the next
// present, offers the doubled-coins ad, then moves on through the interstitial opportunity or,
// with three keys, to the chest room.
class LevelComplete : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  static constexpr double kArrowAfter = 0.5;      // ad button grows
  static constexpr double kNextBtnAfter = 3.0;    // after ShowArrow: the "next" button
  static constexpr double kCheckBallAfter = 1.0;  // bar-full check
  static constexpr double kContinueAfter = 2.0;   // coins counted, then move on
  static constexpr float kTitleFrom = 0.3f;       // the title words' scale as the screen opens
  static constexpr double kTitleSeconds = 0.45;
  static constexpr double kTitleStagger = 0.12;  // the second word after the first

  plk::GameObject* arrow = nullptr;
  plk::GameObject* doubleXPBtn = nullptr;
  CoinText* coinTxt = nullptr;
  plk::Text* currentLvlTxt = nullptr;
  plk::Text* title0Txt = nullptr;
  plk::Text* title1Txt = nullptr;
  UiBurst* fillParticle = nullptr;
  UiBurst* starExplosion = nullptr;
  plk::Image* circle0 = nullptr;
  plk::GameObject* starBurst = nullptr;
  plk::Image* fillBar = nullptr;
  plk::Image* highlightBarImg = nullptr;
  plk::Text* newBallLvl = nullptr;
  plk::GameObject* ballLevelBar = nullptr;
  KeyDisplay* keyDisplay = nullptr;
  plk::GameObject* chestRoomBtn = nullptr;
  UiBurst* lightning = nullptr;
  UiBurst* coinBlaster = nullptr;
  UiBurst* confetti = nullptr;  // one shower from the top as the screen opens
  CoinText* coinGotTxt = nullptr;
  float percToNewBall = 0;
  bool isMaxed = false;
  bool willShowKeyBtn = false;
  int32_t totalCollected = 0;

  void Open();
  void ContinueKey();
  void TriggerDoubleXP();
  void Close();

  void FillXP();
  void PopTitle();
  void CheckCompleteBall();
  void ShowArrow();
  void ShowNextBtn();
  void Pulse();
  void PulseChest();
  void KillPulse();
  void InterstitialGo();
  void ContinueKey2();
  void ShowChestBtn();

  // The screen under `canvas`, hidden.
  static LevelComplete* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
  static int32_t LevelCoins();
};
