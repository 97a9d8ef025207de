#pragma once
#include <string>
#include <vector>

#include "game/StagePlay.h"

// The stage report: plays every shipped stage headless, with the bot and with no input, on
// several seeds, each play a copy of this executable running a short scenario, and writes a
// Markdown table of the outcomes.
class StageReport {
 public:
  static constexpr int kSeeds = 3;
  static constexpr double kLimitSeconds = StagePlay::kLimitSeconds;
  static constexpr int kParallelPlays = 6;       // processes at once: the machine is shared
  static constexpr double kFrameBudgetMs = 8;    // a frame's p95 on every stage

  // Every stage path in play order: World0a ... World17c, then Boss0 ... Boss19.
  static std::vector<std::string> AllStages();
  // The scenario that plays one stage and dumps the outcome to `dumpFile`.
  static std::string Script(const std::string& path, bool bot, int seed, const std::string& dumpFile);
  // Returns the process exit code: 0 when the report was written.
  static int Run(const std::string& reportFile);
};
