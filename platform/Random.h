#pragma once
#include <cstdint>

namespace plk {

// The engine's seeded generator. Integer ranges include the lower bound and exclude the upper;
// float ranges include both ends.
class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
  static uint64_t seed();
};

}  // namespace plk
