#pragma once
#include <string>
#include <vector>

#include "playfield/StageDef.h"

// Design checks on a loaded stage: what a well-formed file can still get wrong. Every shipped
// stage must pass them (tests/playfield/StageFilesTest.cpp).
class StageValidator {
 public:
  // A capacity limit on what one drop may make: every ball made stays in the stage's list until
  // the stage ends. How many are live at once is the stage report's to measure.
  static constexpr double kMaxBallsFromOne = 8000;
  // Under the double-multiplier reward (one stage after an ad) every gate counts twice, so a chain
  // of six gates makes 64 times as many: allowed, as a longer shower, up to this.
  static constexpr double kMaxBallsFromOneDoubled = 32000;

  // Problems found, each naming the file and the piece; empty when the stage is sound.
  static std::vector<std::string> Check(const StageDef& stage);

  // The most balls one dropped ball can turn into: the best product of gate values along a
  // path down the slope (a ball meets gates in falling z, one per band of z it crosses), where
  // teleporters and up-slope wind may carry it back up to gates it has not passed yet, and a
  // gate on a mover may be met anywhere it can move to. With
  // `doubledGates` every gate counts twice its value, as under the double-multiplier reward.
  static double LiveBallBound(const StageDef& stage, bool doubledGates);

  // The motions a StaticMover knows.
  static bool IsKnownMotion(const std::string& myType);
};
