#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"

namespace plk {
class GameObject;
class Image;
class Text;
}  // namespace plk

// The top bar during play: level numbers around the stage progress bar (or the boss bar), the
// boss-next sign, the stage score and the player's gold.
class MeterManager : public plk::Component {
 public:
  // Fill amount of the bar after `levelLocation` completed stages; false for a value the bar
  // never shows (the fill and markers then keep their state).
  static bool FillFor(int32_t levelLocation, float* fill, int* markers);

  plk::Image* bkgdImage = nullptr;
  plk::Image* fillImage = nullptr;
  plk::Image* fillCircle0 = nullptr;
  plk::Image* fillCircle1 = nullptr;
  plk::Image* fillCircle2 = nullptr;
  plk::Image* preBkgdCircle = nullptr;
  plk::Image* postBkgdCircle = nullptr;
  plk::Text* preLevel = nullptr;
  plk::Text* postLevel = nullptr;
  int32_t meterTween = 0;
  plk::GameObject* bossDisplay = nullptr;
  plk::GameObject* levelBar = nullptr;
  plk::GameObject* bossSign = nullptr;
  plk::Text* bossSignTxt = nullptr;
  plk::GameObject* largeMeter = nullptr;
  plk::Text* coinTxt = nullptr;  // the player's gold, beside the coin icon
  plk::GameObject* scoreHolder = nullptr;
  plk::Text* scoreTxt = nullptr;
  plk::GameObject* scoreBall = nullptr;  // the ball icon left of the stage score
  float prePerc = 0;

  void UpdateMeter(bool bounceTxt);
  void Toggle(bool on);
  void ToggleScore(bool on);
  void SetBkgdColor(const std::string& colorBkgd, const std::string& colorBar, float spd);
  void BeginMeterMove() {}

  // Fills `bar` (a full-screen object under the canvas) with the bar's elements and wires them.
  static MeterManager* Build(plk::GameObject& bar);
};
