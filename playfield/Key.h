#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace plk {
class GameObject;
class ParticleEmitter;
}

// A spinning key pickup. Each key object decides when it first activates whether it shows; a
// ball that touches a shown key adds one key to the player's store.
class Key final : public plk::Component {
 public:
  static constexpr int32_t kKeysToOpenChests = 3;
  static constexpr float kTiltX = -5.367f;  // degrees: leans towards the camera

  plk::ParticleEmitter* collectedPoof = nullptr;
  plk::ParticleEmitter* twinkle = nullptr;  // gold twinkles round it while it waits
  // What shows of the key (the model over its halo): it lies face up to the camera and turns
  // about the board's normal as the key turns, held `lookLift` above the key's base.
  plk::GameObject* look = nullptr;
  float lookLift = 0;
  bool isCollected = false;
  int32_t rotateSpd = 1;  // degrees per frame: 1 while waiting, 10 while it shrinks away

  // Whether a key object activating now shows, by the current level, the keys held and the
  // keys skipped since the last one shown.
  static bool ShouldShow();

  void Awake() override;
  void Update() override;
  void TriggerCollected();

 private:
  void Sparkle();  // a gold spark burst and a twinkle where the key was taken
};
