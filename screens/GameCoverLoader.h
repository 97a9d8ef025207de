#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
class Image;
}  // namespace plk

// The loader's cover: a ball that splits again and again into a growing grid of balls, which
// then shrink away.
class GameCoverLoader : public plk::Component {
 public:
  plk::Image* startBall = nullptr;
  plk::Vec3 startPos{};
  int32_t spacing = 60;  // canvas units per split step
  int32_t splitCount = 0;
  int32_t splitSpaceCount = 0;
  std::vector<std::string> colors = {"E72624", "24E79E", "DDE724", "247EE7"};
  int32_t randomLoc = 0;
  std::vector<plk::GameObject*> splitBalls;
  int32_t splitDirection = 0;  // 0 splits sideways, otherwise vertically

  void Split();
  void EndMe();
  void BeginLoad() {}
  void Close();

  // The cover's own timeline: the first split, then one every interval until eight are done.
  void Start() override;
  static constexpr double kFirstSplit = 0.1;
  // No shorter than a split's 0.3 s move: a copy starts where its ball is, and a ball caught
  // mid-move would leave its copies off the grid.
  static constexpr double kSplitInterval = 0.35;
  static constexpr int32_t kMaxSplits = 8;
};
