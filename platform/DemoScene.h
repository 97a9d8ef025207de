#pragma once

namespace plk {

class Scene;

// A small engine scene with no game code: a spinner, a pulsing object and a repeating counter.
// The harness can run it to show the frame loop, scheduled calls and tweens at work.
void BuildDemoScene(Scene& scene);

}  // namespace plk
