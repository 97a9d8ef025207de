#pragma once

namespace plk {

class Scene;

// A full-screen ad takes the screen as it does on a phone: while it shows, the game has lost the
// focus, its clock is held (no physics, tweens, sequences or scheduled calls advance) and its
// sound is paused; the ad's own screen runs on the unscaled clock and still takes input. When the
// ad closes, the clock runs again, the sound resumes and the focus comes back.
class AdCover {
 public:
  // Once a frame after the SDKs are pumped and before the scene ticks.
  static void Follow(bool adShowing, Scene& scene);
  // From just after the focus loss the ad brings until just before the clock runs again.
  static bool covering() { return covering_; }
  // Without telling the scene, the focus included: for a fresh process state.
  static void Reset();

 private:
  static inline bool covering_ = false;
  static inline bool pausedAudio_ = false;  // the sound was playing and the cover paused it
};

}  // namespace plk
