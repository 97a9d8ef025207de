#pragma once
#include <string>
#include <utility>

#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
class Text;
}  // namespace plk
class BallImage;
class UiBurst;

// Shows the skin just won in the chest room, with an ad button for the special ball.
class NewBallPopup : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  static constexpr double kShowNextAfter = 0.5;

  plk::GameObject* arrow = nullptr;  // the button that goes on
  UiBurst* blaster = nullptr;
  BallImage* picture = nullptr;      // the new skin drawn flat, as the collection's tiles draw it
  plk::Text* nameTxt = nullptr;      // the skin's section under the picture

  void Open();
  void Close();
  void ShowNext();
  void GotReward();  // the special-ball ad was watched
  void Pulse();
  void KillPulse();

  // The caption under the picture: the collection section the skin belongs to.
  // The string-table key and the English caption of a skin's section.
  static std::pair<std::string, std::string> CategoryCaption(const std::string& category);

  static NewBallPopup* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
};
