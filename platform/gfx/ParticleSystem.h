#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/gfx/DrawList.h"

namespace plk::gfx {

enum class ParticleLook {
  Glow,      // additive streaks along the motion: sparks
  Smoke,     // soft puffs that grow and fade: poof, dust
  Confetti,  // lit paper squares tumbling in many colours
  Coin,      // lit gold coins spinning
};

struct ParticleSettings {
  ParticleLook look = ParticleLook::Glow;
  float duration = 1;         // seconds of emission per play (unless looping)
  bool loop = false;
  float emissionRate = 0;     // particles per second while emitting
  int burst = 20;             // emitted at once when played
  float lifeMin = 0.4f, lifeMax = 0.8f;  // seconds
  float speedMin = 1, speedMax = 2;      // units per second
  float sizeMin = 0.02f, sizeMax = 0.04f;
  float endSizeScale = 0.3f;  // size at death relative to birth
  float spreadDeg = 180;      // cone half-angle around the emitter's up (+y); 180 is every way
  float gravity = -3;         // along world y, units per second squared
  float drag = 1.5f;          // speed lost per second, as a fraction
  float spinDegPerSec = 360;
  float emitRadius = 0;       // particles start this far from the centre at most
  std::vector<Color> colors{{1, 0.85f, 0.4f, 1}};
  int maxParticles = 2000;    // further emissions are dropped
};

// A CPU particle effect: play, stop, loop, emission rate and bursts. Its particles are added to a
// DrawList as billboards or as instances of the built-in meshes, so many effects stay cheap.
class ParticleSystem {
 public:
  static ParticleSettings Sparks();
  static ParticleSettings Confetti();
  static ParticleSettings Coins();
  static ParticleSettings Poof();

  explicit ParticleSystem(const ParticleSettings& settings = Sparks(), uint32_t seed = 1);

  // Starts a new emission period with its burst; particles already flying keep flying.
  void Play();
  // Ends emission; with `clear` the live particles vanish too.
  void Stop(bool clear = false);
  void Emit(int count);
  void SetEmissionRate(float perSecond) { settings_.emissionRate = perSecond; }
  void SetLoop(bool loop) { settings_.loop = loop; }
  bool IsEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  size_t LiveCount() const { return particles_.size(); }
  ParticleSettings& Settings() { return settings_; }

  void Update(float dt);
  void AppendTo(DrawList& list) const;

  Vec3 position;  // emitter pose in the world
  Quat rotation;
  float scale = 1;  // multiplies sizes, speeds and radius

 private:
  struct Particle {
    Vec3 position, velocity, spinAxis;
    float age = 0, life = 1, size = 0.03f, angle = 0;
    Color color;
  };
  float Random01();
  float Range(float a, float b) { return a + (b - a) * Random01(); }

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float elapsed_ = 0, carry_ = 0;
  uint32_t rng_;
};

}  // namespace plk::gfx
