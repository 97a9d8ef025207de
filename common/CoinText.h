#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
class Text;
}  // namespace plk

// A gold amount with its coin icon just left of the digits, placed by the text's width.
class CoinText : public plk::Component {
 public:
  plk::Text* txt = nullptr;
  plk::GameObject* coin = nullptr;
  int32_t amount = 0;

  void SetAmt(int32_t amt);

  // What stands left of the digits: the coin for gold, a ball for a count of balls.
  enum class Icon { Coin, Ball };
  // A centred amount at `pos` (canvas units), `height` tall.
  static CoinText* Build(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, float height,
                         Icon icon = Icon::Coin);
};
