#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
class Image;
class Text;
}  // namespace plk
struct BallType;
class BallImage;
class QuestionBall;
class UiBurst;

// One skin tile of the ball collection screen; its button sends "ballEntry".
class BallEntry : public plk::Component {
 public:
  static constexpr float kRoulettePop = 1.08f;  // the lit plate's scale at the top of its pop

  plk::Image* highlight = nullptr;           // marks the equipped skin
  plk::GameObject* highlightRandomize = nullptr;  // lit by the roulette
  plk::GameObject* rewardXP = nullptr;       // fancy progress badge
  plk::Text* rewardXPTxt = nullptr;
  BallImage* sphere = nullptr;
  bool isLocked = true;
  const BallType* savedData = nullptr;
  plk::Image* rewardFill = nullptr;
  UiBurst* explode = nullptr;
  QuestionBall* question = nullptr;

  void SetDetails(const BallType* skin, int index);
  void SelectMe();
  void PulseRewardXP();
  void SetRandomHighlight(bool on);

  static BallEntry* Build(plk::GameObject* parent, plk::Vec2 pos, plk::Color accent);
};
