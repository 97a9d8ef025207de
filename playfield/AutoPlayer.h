#pragma once
#include <vector>

// The bot: steers the stage in play as a decent player would, only through the pointer, which
// the touch layer turns into tilt like a finger's drag. Each frame it looks at the cloud of
// live balls in the stage's space, picks the most valuable gate (or portal) it can still reach
// below them, else the goal, and leans the board to lead the cloud's centroid there.
class AutoPlayer {
 public:
  static void SetEnabled(bool on);
  static bool enabled();
  // Lets go of the board now (a press elsewhere comes next); it presses again on a later frame.
  static void Release();
  // Once per frame before the scene ticks.
  static void Frame();
  static void Reset();

  // A gate where the bot finds it, in the stage's space.
  struct GateSpot {
    float x = 0, z = 0, value = 0;
  };
  // What each gate is worth to a cloud that reaches it: its value times the best line of gates
  // below it that a lean can still reach from there, so a x2 over a x5 outranks a lone x3.
  static std::vector<float> LineValues(const std::vector<GateSpot>& gates);
};
