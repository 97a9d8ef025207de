#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace plk {
class Text;
}
class UiBurst;

// The praise banner over some completed levels: a random word flips, rises and grows in, the
// bursts go off one by one, then the word drops away.
class NiceJobAward : public plk::Component {
 public:
  static constexpr double kBlasterGap = 0.2;  // seconds between bursts

  plk::Text* amazingTxt = nullptr;
  std::vector<UiBurst*> blaster;
  int32_t blasterLoc = 0;
  std::vector<std::string> wowStr{"NICE!", "COOL!", "WOW!", "GREAT!", "AMAZING!"};  // until a table loads
  std::vector<std::string> wowKeys{"NICE", "COOL", "WOW", "GREAT", "AMAZING"};
  std::vector<std::string> wowColors{"FF7EB6", "FFF215", "62FF14", "14FFE1", "CAF65E"};

  void Show();
  void Close();
  void PlayBlaster();

  static NiceJobAward* Build(plk::GameObject* canvas);
};
