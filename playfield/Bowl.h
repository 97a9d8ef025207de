#pragma once
#include <string>

#include "platform/Component.h"

// The collection bowl between stages and at the level's end. This stand-in keeps the timing the
// controller relies on: in "fill" mode it hands back through Core.FinishBowl after 4.3 s.
class Bowl : public plk::Component {
 public:
  static constexpr double kFillHandBack = 4.3;  // s after Open("fill")
  std::string savedMode;
  int bowlValue = 0;
  void Open(const std::string& mode);
  void Close();
};
