#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace plk {
class Text;
}
struct BallType;
class BallEntry;

// One section of the ball collection: its nine tiles and the roulette over its locked skins.
class MenuBlock : public plk::Component {
 public:
  std::vector<BallEntry*> entryList;
  plk::Text* title = nullptr;
  std::vector<const BallType*> randomizeAvailables;  // the roulette order
  float randomTime = 0.5f;                           // seconds to the next roulette step
  int32_t randomIterations = 20;                     // steps before the final one
  int32_t randomLoc = 0;
  int32_t randomHighlightLoc = 0;
  const BallType* randomFinal = nullptr;
  BallEntry* randomWinner = nullptr;

  void Setup(const std::string& category);
  void RandomChoice(const BallType* final, const std::vector<const BallType*>& available);
  void HighlightRandom();
  void HighlightFinal();
  void WinFinal();
  void ClearHighlights();
};
