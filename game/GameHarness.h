#pragma once

#include <string>

namespace plk {
class Button;
class Scene;
}  // namespace plk
class Core;

// The game's part of the scenario harness: the pointer and the button finder over the UI, the
// dump sections (gv, save, core, screens, analytics, attribution, ads, purchases, haptics) and
// the commands that answer the simulated SDKs (ad, purchase). Documented in docs/scenarios.md.
class GameHarness {
 public:
  static void Register(plk::Scene& scene, Core& core);
  // The name a script presses a button by: its command, or the name of the screen operation.
  static std::string ButtonName(const plk::Button& b);
};
