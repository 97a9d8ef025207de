/*
 * Simulates short-lived particles on the CPU and turns them into draw items. Play spawns a burst
 * and starts emission, Update emits, moves and removes particles, and AppendTo only reads them, so
 * it can follow any Update. Particles store their position after the emitter's transform is
 * applied, so moving the emitter later leaves them where they are. Emission and particle life are
 * separate: live particles go on after emission ends.
 */
#include "platform/gfx/ParticleSystem.h"

#include <cmath>

namespace plk::gfx {

// The presets set only what differs; other fields keep the defaults of ParticleSettings.
ParticleSettings ParticleSystem::Sparks() {
  ParticleSettings s;
  s.look = ParticleLook::Glow;
  s.burst = 24;
  s.lifeMin = 0.25f;
  s.lifeMax = 0.55f;
  s.speedMin = 0.8f;
  s.speedMax = 2.2f;
  s.sizeMin = 0.012f;
  s.sizeMax = 0.024f;
  s.gravity = -2.5f;
  s.drag = 2.5f;
  s.colors = {{1, 0.92f, 0.55f, 1}, {1, 0.7f, 0.25f, 1}, {1, 1, 0.85f, 1}};
  return s;
}

ParticleSettings ParticleSystem::Confetti() {
  ParticleSettings s;
  s.look = ParticleLook::Confetti;
  s.burst = 120;
  s.duration = 0.2f;
  s.lifeMin = 1.6f;
  s.lifeMax = 2.6f;
  s.speedMin = 2.5f;
  s.speedMax = 4.5f;
  s.sizeMin = 0.03f;
  s.sizeMax = 0.05f;
  s.endSizeScale = 0.9f;
  s.spreadDeg = 35;
  s.gravity = -3.5f;
  s.drag = 1.6f;
  s.spinDegPerSec = 540;
  s.colors = {{1, 0.3f, 0.4f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.85f, 0.45f, 1}, {0.3f, 0.6f, 1, 1},
              {0.75f, 0.4f, 1, 1}, {1, 0.55f, 0.2f, 1}};
  return s;
}

ParticleSettings ParticleSystem::Coins() {
  ParticleSettings s;
  s.look = ParticleLook::Coin;
  s.burst = 16;
  s.lifeMin = 0.9f;
  s.lifeMax = 1.3f;
  s.speedMin = 1.5f;
  s.speedMax = 2.8f;
  s.sizeMin = 0.06f;
  s.sizeMax = 0.08f;
  s.endSizeScale = 0.8f;
  s.spreadDeg = 40;
  s.gravity = -6;
  s.drag = 0.6f;
  s.spinDegPerSec = 720;
  s.colors = {{1, 0.78f, 0.2f, 1}};
  return s;
}

ParticleSettings ParticleSystem::Poof() {
  ParticleSettings s;
  s.look = ParticleLook::Smoke;
  s.burst = 14;
  s.lifeMin = 0.35f;
  s.lifeMax = 0.6f;
  s.speedMin = 0.3f;
  s.speedMax = 0.8f;
  s.sizeMin = 0.05f;
  s.sizeMax = 0.09f;
  s.endSizeScale = 2.2f;
  // Positive, so the smoke drifts upwards while the strong drag soon stops its outward push.
  s.gravity = 0.4f;
  s.drag = 3;
  s.spinDegPerSec = 90;
  s.colors = {{1, 1, 1, 0.85f}, {0.92f, 0.94f, 1, 0.8f}};
  return s;
}

// The generator is made of shifts and xors, which would turn a zero state into zero forever.
ParticleSystem::ParticleSystem(const ParticleSettings& s, uint32_t seed) : settings_(s), rng_(seed ? seed : 1) {}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps 24 bits, which a float holds exactly, so the result can reach 0 but not 1.
  return float(rng_ >> 8) / float(1u << 24);
}

// Doesn't clear live particles: playing again adds another burst on top, up to maxParticles.
void ParticleSystem::Play() {
  emitting_ = true;
  elapsed_ = 0;
  carry_ = 0;
  Emit(settings_.burst);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  const ParticleSettings& s = settings_;
  for (int i = 0; i < count && int(particles_.size()) < s.maxParticles; ++i) {
    Particle p;
    // A direction in the cone around +y, uniformly over the cap's area.
    float cosMax = std::cos(std::min(s.spreadDeg, 180.0f) * kDeg2Rad);
    // Equal steps in height cover equal areas of a sphere. A spread of 90 degrees gives cosMax = 0
    // and so the upper half.
    float cz = 1 - Random01() * (1 - cosMax);
    float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
    float phi = Random01() * 2 * kPi;
    Vec3 dir = rotation * Vec3{sz * std::cos(phi), cz, sz * std::sin(phi)};
    // The square root spreads points evenly over the disc: a quarter of them fall within half the
    // radius.
    float r = s.emitRadius * scale * std::sqrt(Random01());
    float pr = Random01() * 2 * kPi;
    p.position = position + rotation * Vec3{r * std::cos(pr), 0, r * std::sin(pr)};
    p.velocity = dir * (Range(s.speedMin, s.speedMax) * scale);
    p.life = Range(s.lifeMin, s.lifeMax);
    p.size = Range(s.sizeMin, s.sizeMax) * scale;
    p.angle = Random01() * 360;
    p.spinAxis = Vec3{Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f}.Normalized();
    if (p.spinAxis.LengthSq() == 0) p.spinAxis = {0, 1, 0};
    // The modulo guards the index should the product round up to the list's size.
    p.color = s.colors.empty() ? Color{} : s.colors[size_t(Random01() * float(s.colors.size())) % s.colors.size()];
    particles_.push_back(p);
  }
}

void ParticleSystem::Update(float dt) {
  if (dt <= 0) return;
  const ParticleSettings& s = settings_;
  if (emitting_) {
    elapsed_ += dt;
    // Fractions carry over between calls. At 10 per second and dt = 0.016 a call adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12.
    carry_ += s.emissionRate * dt;
    int n = int(carry_);
    carry_ -= float(n);
    // Emitted before the loop below, so new particles already age and move in this step.
    Emit(n);
    if (!s.loop && elapsed_ >= s.duration) emitting_ = false;
    if (s.loop && elapsed_ >= s.duration) {
      elapsed_ = 0;
      Emit(s.burst);
    }
  }
  // Exponential, so two steps of 0.01 slow a particle as much as one of 0.02.
  const float damp = std::exp(-s.drag * dt);
  // Survivors are packed to the front in order; w never passes i, so nothing unread is
  // overwritten.
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) continue;
    p.velocity = p.velocity * damp;
    p.velocity.y += s.gravity * scale * dt;
    p.position += p.velocity * dt;
    p.angle += s.spinDegPerSec * dt;
    particles_[w++] = p;
  }
  particles_.resize(w);
}

void ParticleSystem::AppendTo(DrawList& list) const {
  const ParticleSettings& s = settings_;
  for (const Particle& p : particles_) {
    float t = p.age / p.life;
    float size = p.size * Lerp(1.0f, s.endSizeScale, t);
    // Fade in quickly, out over the last third.
    float alpha = std::min(1.0f, t * 12) * std::min(1.0f, (1 - t) * 3);
    switch (s.look) {
      case ParticleLook::Glow:
      case ParticleLook::Smoke: {
        Billboard b;
        b.position = p.position;
        b.size = size;
        b.color = p.color;
        b.color.a *= alpha;
        b.rotationDeg = p.angle;
        b.additive = s.look == ParticleLook::Glow;
        if (b.additive) b.stretch = p.velocity * 0.035f;
        list.AddBillboard(b);
        break;
      }
      case ParticleLook::Confetti:
      case ParticleLook::Coin: {
        MeshItem m;
        bool coin = s.look == ParticleLook::Coin;
        m.mesh = coin ? BuiltinMesh::Coin : BuiltinMesh::Quad;
        // Meshes shrink instead of fading: the factor below drops under 1 once alpha is below 0.5,
        // which on the way out is after t = 5/6.
        Vec3 sc = coin ? Vec3{size, size * 0.15f, size} : Vec3{size, size * 0.6f, size};
        // Confetti flutters: a spin about its own random axis.
        m.model = Mat4::TRS(p.position, Quat::AxisAngle(p.spinAxis, p.angle), sc * std::min(1.0f, alpha * 2));
        m.color = p.color;
        m.gloss = coin ? 0.9f : 0.2f;
        m.rim = coin ? 0.5f : 0.1f;
        if (coin) m.emission = {0.18f, 0.12f, 0.0f, 1};
        m.castsShadow = false;
        list.AddMesh(m);
        break;
      }
    }
  }
}

}  // namespace plk::gfx
