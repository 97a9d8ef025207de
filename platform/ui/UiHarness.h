#pragma once
#include <functional>
#include <string>

#include "platform/Math.h"

namespace plk {

class Button;

// Connects the headless harness to the canvas. Scripted pointer events (1080 x 1920 reference
// space, origin top-left) become Input events on the current screen; "click COMMAND [INDEX]"
// presses the centre of the INDEX-th reachable shown button whose command is COMMAND; "back" is
// Escape (BackStack::Back); the dump gains a "buttons" section listing every shown button with
// its command and centre, and "backStack", the number of open popups that take Escape.
class UiHarness {
 public:
  // The command a button carries, read from the game's own component; empty for none.
  using CommandOf = std::function<std::string(const Button&)>;
  static void Install(CommandOf commandOf);
  // Only "back" and "backStack", for a harness that finds its buttons itself.
  static void InstallBack();

  static Vec2 ReferenceToScreen(Vec2 topLeftReference);
  static Vec2 ScreenToReference(Vec2 screenPx);
};

}  // namespace plk
