#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace plk {
class GameObject;
class Image;
class ParticleEmitter;
}  // namespace plk

// The frenzy indicator: part of the screen layout, kept hidden; no flow of the game fills it.
class Fever : public plk::Component {
 public:
  plk::GameObject* frenzyContent = nullptr;
  plk::Image* fillImage = nullptr;
  plk::ParticleEmitter* starExplode = nullptr;
  float amtState = 0;
  bool fillTimerStarted = false;
  int32_t feverUsed = -1;

  void Awake() override { feverUsed = -1; }
  void Pulse();
  void KillPulse();
  void Hide();
};
