/*
 * Draws numbers from one process-wide Mersenne Twister. Each draw advances it, so results depend
 * on the order of calls as well as the seed; an empty integer range returns without drawing.
 */
#include "platform/Random.h"

#include <random>

namespace plk {
namespace {
struct Rng {
  uint64_t seed = 12345;
  std::mt19937_64 engine{12345};
};
Rng& State() {
  static Rng r;
  return r;
}
}  // namespace

void Random::InitState(uint64_t seed) {
  State().seed = seed;
  State().engine.seed(seed);
}

uint64_t Random::seed() { return State().seed; }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;  // an empty range yields its lower bound, as the engine does
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(State().engine);
}

float Random::Range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  // Keeps the top 53 bits and scales by 2^53 - 1, so all bits set gives 1.
  double u = static_cast<double>(State().engine() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
  return static_cast<float>(lo + (hi - lo) * u);
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace plk
