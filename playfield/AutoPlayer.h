#pragma once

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
};
