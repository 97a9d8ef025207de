#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Time.h"

namespace plk {
class GameObject;
}

// The entrance of a popup, screen or late button: each time its object is shown, a soft whoosh,
// and the `targets` (a card and its shadow, or the button) grow from `from` to full size with a
// springy overshoot, on the unscaled clock (so also over a full-screen ad, which holds the game
// clock). Hidden mid-way, they are put back at full size. Being shown in the frame it was added
// (a screen built visible) is no entrance.
class PopIn : public plk::Component {
 public:
  static constexpr float kFrom = 0.86f;
  static constexpr float kButtonFrom = 0.5f;
  static constexpr double kSeconds = 0.3;

  std::vector<plk::Handle<plk::GameObject>> targets;
  float from = kFrom;
  bool sound = true;

  // A button that springs in silently whenever it is shown.
  static void OnButton(plk::GameObject* button);

  void OnEnable() override;
  void OnDisable() override;

 private:
  int64_t bornFrame_ = plk::Time::frameCount();
};
