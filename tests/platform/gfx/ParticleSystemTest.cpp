/*
 * Runs particle effects in fixed steps of a sixtieth of a second and counts what is alive. The
 * tests follow a burst from start to end, steady emission with looping and both ways of stopping,
 * the particle limit, and whether a look is drawn as meshes or as billboards.
 */
#include <gtest/gtest.h>

#include "platform/gfx/ParticleSystem.h"

using namespace plk;
using namespace plk::gfx;

namespace {
void Simulate(ParticleSystem& p, float seconds) {
  for (float t = 0; t < seconds; t += 1.0f / 60) p.Update(1.0f / 60);
}
}  // namespace

TEST(ParticleSystem, ABurstFliesAndDies) {
  ParticleSystem p(ParticleSystem::Sparks());
  EXPECT_FALSE(p.IsAlive());
  p.Play();
  EXPECT_EQ(p.LiveCount(), size_t(p.Settings().burst));
  // A particle born at the very end of the duration can still live for lifeMax, so both are added,
  // with a little extra for rounding.
  Simulate(p, p.Settings().duration + p.Settings().lifeMax + 0.1f);
  EXPECT_FALSE(p.IsAlive());
}

TEST(ParticleSystem, EmissionRateLoopAndStop) {
  ParticleSettings s = ParticleSystem::Poof();
  s.burst = 0;
  s.emissionRate = 100;
  // Ten seconds outlast the two simulated here, so no particle dies and the live count equals the
  // number emitted: 100 a second for 0.5 s gives 50.
  s.lifeMin = s.lifeMax = 10;
  s.duration = 0.5f;
  ParticleSystem p(s);
  p.Play();
  Simulate(p, 1.0f);
  EXPECT_NEAR(double(p.LiveCount()), 50.0, 2.0) << "emission ends with the duration";
  p.SetLoop(true);
  p.Play();
  Simulate(p, 1.0f);
  EXPECT_TRUE(p.IsEmitting());
  // The 50 from the first run are still flying, and a full second of looping adds 100.
  EXPECT_NEAR(double(p.LiveCount()), 150.0, 3.0);
  p.Stop();
  EXPECT_FALSE(p.IsEmitting());
  EXPECT_TRUE(p.IsAlive()) << "stopping lets flying particles finish";
  p.Stop(true);
  EXPECT_FALSE(p.IsAlive());
}

TEST(ParticleSystem, CapacityLimitsEmission) {
  ParticleSettings s = ParticleSystem::Sparks();
  s.maxParticles = 30;
  ParticleSystem p(s);
  p.Emit(100);
  EXPECT_EQ(p.LiveCount(), 30u);
}

TEST(ParticleSystem, EachLookDrawsAsItsKind) {
  struct Case { const char* label; ParticleSettings settings; bool meshes; };
  const Case cases[] = {
      {"sparks glow", ParticleSystem::Sparks(), false},
      {"poof puffs", ParticleSystem::Poof(), false},
      {"confetti", ParticleSystem::Confetti(), true},
      {"coins", ParticleSystem::Coins(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ParticleSystem p(c.settings);
    p.Play();
    p.Update(0.05f);
    DrawList list;
    p.AppendTo(list);
    EXPECT_EQ(list.Meshes().size(), c.meshes ? p.LiveCount() : 0u);
    EXPECT_EQ(list.Billboards().size(), c.meshes ? 0u : p.LiveCount());
  }
}
