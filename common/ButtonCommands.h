#pragma once
#include <functional>
#include <string>
#include <vector>

class CoreApi;
class ButtonCore;

// The button commands: every screen registers what the command names its buttons send do, and
// the controller's dispatcher runs them. The names and their order are fixed here; a screen
// registers only names of this list.
class ButtonCommands {
 public:
  using Command = std::function<void(CoreApi& core, ButtonCore* source)>;

  // Every command name, in the dispatcher's order.
  static const std::vector<std::string>& Names();
  // A name registered again replaces what it did (a scene built anew registers again).
  static void Register(const std::string& name, Command command);
  // Runs the command registered under `name`; false when none is.
  static bool Run(CoreApi& core, const std::string& name, ButtonCore* source);
  static bool Registered(const std::string& name);
  static void Reset();  // no command registered; for tests and a new scene

  // A selection haptic, with the vibration setting and lock: the feel of every tap.
  static void Tap();
  // A tap, then a rewarded ad paying for `type`.
  static Command Reward(const char* type);
};
