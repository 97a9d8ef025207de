#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
class Image;
class Text;
}  // namespace plk
class PersistentData;

// One switch of the consent popup, bound to one choice of PersistentData: a track coloured on
// or off and a handle at one end. The personalised-ads switch also words its own label, in the
// language shown when its label is under the string service.
class ConsentToggle : public plk::Component {
 public:
  enum class Choice { Analytics, PersonalisedAds };
  Choice choice = Choice::Analytics;
  PersistentData* persistantData = nullptr;
  plk::Image* background = nullptr;
  plk::GameObject* handle = nullptr;
  plk::Text* label = nullptr;  // personalised-ads switch only
  plk::Color onColor{0.20f, 0.74f, 0.42f, 1};
  plk::Color offColor{0.62f, 0.64f, 0.68f, 1};
  plk::Vec2 handleOn{36, 0}, handleOff{-36, 0};

  void Start() override { Redraw(); }
  bool state() const;
  // Writes the choice and redraws at once.
  void Toggle(bool state);
  void Redraw();
};
