#pragma once
#include <cstdint>
#include <string>

#include "platform/Json.h"

class Core;

// One stage played on its own, for the stage tools and the harness: starts it, and watches the
// play frame by frame for its outcome, its score and its busiest moment.
class StagePlay {
 public:
  static constexpr double kLimitSeconds = 90;  // a play still going after this is "unfinished"

  // Builds `path` as its level's stage (the c stages and bosses end in the dish) and reseeds the
  // game's randomness with `seed`.
  static void Start(Core& core, const std::string& path, uint64_t seed);
  static void Frame();
  // `path`, `result` ("none", "playing", "won", "lost", "unfinished"), `scored`, `peak` (live balls at once),
  // `seconds` (game seconds from the drop to the outcome, or so far), and the wall-clock frame
  // times of the play in milliseconds: `frameMedianMs`, `frameP95Ms`, `frameMaxMs`, `frameMeanMs`.
  static plk::Json Summary();
  static void Reset();
  // Stage index within its level from the path's letter: a 0, b 1, c 2; bosses 0.
  static int32_t LocationOf(const std::string& path);
};
