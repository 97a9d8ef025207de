#include "platform/physics/SphereGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

using plk::SphereGrid;
using plk::Vec3;

namespace {

using Pairs = std::set<std::pair<uint32_t, uint32_t>>;

// A loose crowd around the origin, a dense heap (some overlapping, some exactly touching) and a
// few balls far off, with two sizes of ball: what the grid must get right.
std::vector<SphereGrid::Sphere> Crowd() {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> loose(-0.6f, 0.6f), heap(-0.08f, 0.08f);
  std::vector<SphereGrid::Sphere> s;
  for (int i = 0; i < 300; ++i) s.push_back({{loose(rng), loose(rng), loose(rng)}, i % 3 ? 0.025f : 0.015f});
  for (int i = 0; i < 300; ++i) s.push_back({{heap(rng) - 0.3f, heap(rng), heap(rng) + 0.2f}, 0.025f});
  for (int i = 0; i < 10; ++i) s.push_back({{0.05f * float(i), -20, 0}, 0.025f});  // a touching row
  s.push_back({{0.48f, 2.125f, 2.125f}, 0.025f});  // centred a cell away from the box below, reaching into it
  return s;
}

TEST(SphereGrid, FindsEveryTouchingPairOnceAsABruteForceSearchDoes) {
  const auto spheres = Crowd();
  SphereGrid grid;
  grid.Build(spheres);
  Pairs expected, found;
  for (uint32_t i = 0; i < spheres.size(); ++i)
    for (uint32_t j = i + 1; j < spheres.size(); ++j) {
      float r = spheres[i].radius + spheres[j].radius;
      if ((spheres[i].centre - spheres[j].centre).LengthSq() <= r * r) expected.insert({i, j});
    }
  int calls = 0;
  // Split in two ranges, as parallel workers would.
  auto record = [&](uint32_t i, uint32_t j) {
    ++calls;
    found.insert({std::min(i, j), std::max(i, j)});
  };
  grid.ForEachPair(0, 250, record);
  grid.ForEachPair(250, spheres.size(), record);
  EXPECT_GT(expected.size(), 300u) << "the heap is dense";
  EXPECT_EQ(found, expected);
  EXPECT_EQ(calls, int(found.size())) << "no pair twice";
}

TEST(SphereGrid, BoxQueriesFindTheSpheresTheyMeetSmallOrLarge) {
  const auto spheres = Crowd();
  SphereGrid grid;
  grid.Build(spheres);
  struct Box {
    Vec3 lo, hi;
  };
  // A peg's box, one cell's, a thin wall's, and one larger than the whole crowd (every sphere
  // tested).
  for (const Box& b : {Box{{-0.32f, -0.02f, 0.18f}, {-0.28f, 0.02f, 0.22f}}, Box{{0.5f, 2.1f, 2.1f}, {0.54f, 2.14f, 2.14f}},
                       Box{{0.1f, -0.6f, -0.6f}, {0.12f, 0.6f, 0.6f}}, Box{{-30, -30, -30}, {30, 30, 30}}}) {
    std::set<uint32_t> expected, found;
    for (uint32_t i = 0; i < spheres.size(); ++i) {
      const auto& s = spheres[i];
      if (s.centre.x + s.radius >= b.lo.x && s.centre.x - s.radius <= b.hi.x && s.centre.y + s.radius >= b.lo.y &&
          s.centre.y - s.radius <= b.hi.y && s.centre.z + s.radius >= b.lo.z && s.centre.z - s.radius <= b.hi.z)
        expected.insert(i);
    }
    int calls = 0;
    grid.ForEachInBox(b.lo, b.hi, [&](uint32_t i) {
      ++calls;
      found.insert(i);
    });
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(calls, int(found.size()));
  }
}

}  // namespace
