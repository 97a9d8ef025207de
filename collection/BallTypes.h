#pragma once
#include <string>

// The ball-skin catalogue. Start-up needs only the experience table.
class BallTypes {
 public:
  // Rebuilds the save record's ballXPList from the tuning string exp_per_new_ball ("0_3").
  // A piece that is not a decimal integer stops the rebuild with an error; earlier pieces stay.
  static void SetupBallEXP();
  static void SetupBallEXP(const std::string& expPerNewBall);
};
