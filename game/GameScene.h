#pragma once

namespace plk {
class Scene;
}
class Core;

// Builds the game scene: the main camera carrying the controller, the ad wrapper, the UI canvas
// with the screens and popups the controller references, and the consent popup; wires the
// engine's facilities (preference file, save folder, SDK journals, the catalogue's randomness
// and clock) to the data folder and the engine.
class GameScene {
 public:
  // Sets up the process-wide services; call once before the first scene is built.
  static void StartServices();
  // `wake` false leaves the ad wrapper and the controller asleep until Wake (a background load).
  static Core* Build(plk::Scene& scene, bool wake = true);
  static void Wake(Core& core);
  // Once per frame before the scene ticks: pumps the simulated SDKs.
  static void BeforeFrame(plk::Scene& scene);
  // Puts every process-wide static back to its launch value, as a new process would have it:
  // for tests and benchmarks that start the game more than once in one process.
  static void ResetProcessState();
};
