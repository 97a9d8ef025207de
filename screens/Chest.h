#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
}
struct BallType;
class BallImage;
class CoinText;
class UiBurst;

// One chest of the chest room; its button is a child of the chest's object. The chest is drawn
// in its own units (about one unit across) and grows in to a scale of 200 canvas units.
class Chest : public plk::Component {
 public:
  static constexpr float kShownScale = 200;
  static constexpr float kHopHeight = 36;  // canvas units the chest jumps as its lid flies open
  static constexpr double kHopSeconds = 0.3;

  plk::GameObject* lid = nullptr;
  int32_t rewardAmt = 0;  // gold, or 0 or less for the skin prize
  const BallType* ballType = nullptr;
  UiBurst* openEffect = nullptr;
  UiBurst* lidBurst = nullptr;  // gold thrown out as any lid opens
  CoinText* coinTxt = nullptr;
  BallImage* ball = nullptr;
  bool isOpened = false;

  void ResetMe();
  void PlayIntro();
  void OpenChest();
  void RevealPrize();
  void OpenNewBall();
  void FireCoin();
  void Hop();  // the jump and the burst that go with the lid

  static Chest* Build(const std::string& name, plk::GameObject* parent, plk::Vec2 pos);
};
