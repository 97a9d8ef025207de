#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/gfx/ParticleSystem.h"

namespace plk {

enum class ParticlePreset { Sparks, Confetti, Coins, Poof };

// A particle effect at its object's pose, stepped on the game clock each frame. Particles live in
// world space: moving the emitter does not drag the ones already flying.
class ParticleEmitter : public Component {
 public:
  explicit ParticleEmitter(const gfx::ParticleSettings& settings = gfx::ParticleSystem::Sparks());
  explicit ParticleEmitter(ParticlePreset preset);
  static gfx::ParticleSettings Preset(ParticlePreset preset);

  void Play();                    // starts an emission period with its burst
  void Stop(bool clear = false);  // ends emission; with clear the live particles vanish too
  void Emit(int count);           // a burst now
  void SetLoop(bool loop);
  void SetEmissionRate(float perSecond);
  bool isPlaying() const;
  bool isAlive() const;           // emitting or particles left
  size_t particleCount() const;
  gfx::ParticleSettings& settings();

  bool playOnAwake = false;  // plays at Start, so it can be set right after AddComponent
  // Destroys the object once a non-looping play has ended and its particles are gone (one-shot
  // effects spawned at a hit).
  bool destroyWhenDone = false;
  float sizeScale = 1;  // multiplies sizes, speeds and radius on top of the object's scale

  void Start() override;
  void LateUpdate() override;  // steps the particles (game time) and follows the object's pose
  void OnDisable() override;

  // Called by the RenderSystem.
  void AppendTo(gfx::DrawList& list) const;

 private:
  gfx::ParticleSystem system_;
};

}  // namespace plk
