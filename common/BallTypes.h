#pragma once
#include <string>
#include <vector>

#include "common/BallType.h"

// The fixed catalogue of the 36 ball skins and its lookups. Records are shared and never change;
// the lists returned are the caller's own.
class BallTypes {
 public:
  static constexpr int kCount = 36;
  static const std::vector<BallType>& balls();

  // The equipped skin (SaveData.activeBallType); "red" when no record has that id.
  static const BallType* GetActiveBall();
  static std::vector<const BallType*> GetBallsOfType(const std::string& category);
  // The skins of a category whose ownership flag is 0. Any string other than "fancy", "key" or
  // "reward" reads the basic flags, but only records of exactly that category are considered.
  static std::vector<const BallType*> GetLockedOfType(const std::string& category);
  static const BallType* GetRandomType();  // uniform among ids 5-35
  static const BallType* GetBall(int id);  // id 0-35
  static const BallType* GetNextBall();    // after SaveData.ballLoc; null past the last
  // Experience for a skin: ballXPList at its id, or the list's last entry past its end.
  static int GetBallXP(const BallType& ball);

  // Rebuilds the save record's ballXPList from the tuning string exp_per_new_ball ("0_3").
  // A piece that is not a decimal integer stops the rebuild with an error; earlier pieces stay.
  static void SetupBallEXP();
  static void SetupBallEXP(const std::string& expPerNewBall);
};
