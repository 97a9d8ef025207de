#pragma once

namespace plk {
class Scene;
}
class Core;

// The game's part of the scenario harness: the pointer and the button finder over the UI, the
// dump sections (gv, save, core, screens, analytics, attribution, ads, purchases, haptics) and
// the commands that answer the simulated SDKs (ad, purchase). Documented in docs/scenarios.md.
class GameHarness {
 public:
  static void Register(plk::Scene& scene, Core& core);
};
