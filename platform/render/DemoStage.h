#pragma once

namespace plk {

class GameObject;
class Scene;

struct DemoStageOptions {
  int balls = 240;
  bool effects = true;  // looping sparks at the gate, confetti over the board
};

// A play field built from scene components alone: a camera with its light, a tilted board with
// walls, pegs, a glass gate with its "2x" label and a goal funnel, and balls on a lattice sharing
// six materials. Used by the demo scene, the render benchmark and the render tests.
GameObject* BuildDemoStage(Scene& scene, const DemoStageOptions& options = {});

}  // namespace plk
