#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Time.h"

namespace plk {
class GameObject;
}

// The entrance of a popup or screen: each time its object is shown, a soft whoosh, and the
// `targets` (a card and its shadow) grow from a little small to full size with a springy
// overshoot. Hidden mid-way, they are put back at full size. Being shown in the frame it was
// added (a screen built visible) is no entrance.
class PopIn : public plk::Component {
 public:
  static constexpr float kFrom = 0.86f;
  static constexpr double kSeconds = 0.3;

  std::vector<plk::Handle<plk::GameObject>> targets;
  bool sound = true;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int64_t bornFrame_ = plk::Time::frameCount();
};
