/*
 * Drives a gfx::ParticleSystem from a scene object. The object's pose is copied into the system
 * before each burst and each frame's update, so new particles appear where the object is now.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace plk {

gfx::ParticleSettings ParticleEmitter::Preset(ParticlePreset preset) {
  switch (preset) {
    case ParticlePreset::Confetti: return gfx::ParticleSystem::Confetti();
    case ParticlePreset::Coins: return gfx::ParticleSystem::Coins();
    case ParticlePreset::Poof: return gfx::ParticleSystem::Poof();
    // Sparks leaves the switch for the return below, which also catches a value outside the enum.
    case ParticlePreset::Sparks: break;
  }
  return gfx::ParticleSystem::Sparks();
}

ParticleEmitter::ParticleEmitter(const gfx::ParticleSettings& settings)
    : system_(settings, Id().index * 2654435761u + Id().generation) {}
ParticleEmitter::ParticleEmitter(ParticlePreset preset) : ParticleEmitter(Preset(preset)) {}

void ParticleEmitter::Play() {
  system_.position = gameObject().position();
  system_.rotation = gameObject().rotation();
  system_.Play();
}
void ParticleEmitter::Stop(bool clear) { system_.Stop(clear); }
void ParticleEmitter::Emit(int count) {
  system_.position = gameObject().position();
  system_.rotation = gameObject().rotation();
  system_.Emit(count);
}
void ParticleEmitter::SetLoop(bool loop) { system_.SetLoop(loop); }
void ParticleEmitter::SetEmissionRate(float perSecond) { system_.SetEmissionRate(perSecond); }
bool ParticleEmitter::isPlaying() const { return system_.IsEmitting(); }
bool ParticleEmitter::isAlive() const { return system_.IsAlive(); }
size_t ParticleEmitter::particleCount() const { return system_.LiveCount(); }
gfx::ParticleSettings& ParticleEmitter::settings() { return system_.Settings(); }

void ParticleEmitter::Start() {
  if (playOnAwake) Play();
}

void ParticleEmitter::LateUpdate() {
  GameObject& o = gameObject();
  system_.position = o.position();
  system_.rotation = o.rotation();
  Vec3 s = o.lossyScale();
  // Particles take one uniform scale, the mean of the three axes: scale (1, 2, 3) with sizeScale 2
  // gives 4.
  system_.scale = sizeScale * (s.x + s.y + s.z) / 3;
  // Only the change from alive to not alive destroys the object, so an emitter that has not played
  // yet is kept.
  const bool wasAlive = system_.IsAlive();
  system_.Update(Time::deltaTime());
  if (destroyWhenDone && wasAlive && !system_.IsAlive()) Scene::Destroy(&o);
}

// Clears the live particles too, so none are left hanging when the emitter is enabled again.
void ParticleEmitter::OnDisable() { system_.Stop(true); }

void ParticleEmitter::AppendTo(gfx::DrawList& list) const { system_.AppendTo(list); }

}  // namespace plk
