#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace plk {
class GameObject;
class MeshRenderer;
class ParticleEmitter;
class TextMesh;
}  // namespace plk
class Ball;

// A multiplier gate: every ball passing it for the first time queues doubleAmt - 1 copies, made
// one per frame through the controller. Its colours follow its value.
class Doubler final : public plk::Component {
 public:
  int doubleAmt = 2;
  plk::MeshRenderer* doublerImage = nullptr;  // the coloured panel
  plk::GameObject* doubleShower = nullptr;    // bounces at each copy
  plk::TextMesh* doubleTxt = nullptr;         // "2x"
  plk::ParticleEmitter* sparks = nullptr;
  plk::ParticleEmitter* splitSparks = nullptr;  // a few sparks at every copy, capped per gate
  float forceSize = -1;  // not -1: a passing ball takes exactly this scale
  bool isDoubled = false;
  bool sparksHasPlayed = false;
  std::vector<plk::Handle<Ball>> spawningBalls;  // one entry per copy owed
  int spawnDelay = 0;
  int whileCatcher = 100;
  int totalAdd = 0;
  int totalRemove = 0;

  // A ball passing owes one more copy.
  void QueueCopy(Ball* ball);
  void SetDoublerColor();
  void FireDoubling();
  void Pulse();

  // Where a copy of a ball of `radius` (world units) is born and how it starts moving: at a random
  // point across the gate's width, resting on the gate's base, drifting sideways away from the
  // middle, so that a stream of copies fans out. Draws from the engine's seeded Random.
  struct Birth {
    plk::Vec3 position;  // world
    plk::Vec3 velocity;  // world, units/s
  };
  Birth CopyBirth(float radius) const;

  static constexpr float kFanSpeed = 0.3f;     // units/s sideways for a copy born at the gate's edge
  static constexpr float kFanJitter = 0.06f;   // units/s either way on top
  static constexpr int kSparksPerSplit = 3;
  static constexpr int kMaxSplitSparks = 36;   // alive at once per gate: a long stream stays cheap
  static constexpr double kSquashTime = 0.07;  // s each way
  static constexpr float kGlow = 0.8f;          // the glass's emission at rest, of its own colour
  static constexpr float kGlassAlpha = 0.62f;   // denser than plain glass, so the colour reads
  static constexpr float kGlowFade = 5.0f;      // 1/s: a copy's flash fades in about 0.2 s
  static constexpr int kPreciousValue = 100;    // and up: the gate shimmers and glints

  void Start() override;
  void Update() override;

  // The colour row of a value: panel, outline and the five material properties, or null.
  struct ColorRow {
    const char* panel;
    const char* outline;
    const char* props[5];  // "_Color1_F", "_Color1_T", "_Color1_D", "_Color1_R", "_Color1_L"
  };
  static const ColorRow* RowFor(int value);
  static float SplitPitch(int value);  // of the split sound, rising with the value
  static constexpr const char* kProps[5] = {"_Color1_F", "_Color1_T", "_Color1_D", "_Color1_R", "_Color1_L"};

 private:
  void ShowValue(int value);
  void Squash();
  void Glow();

  plk::TweenId squash_ = 0;
  plk::Vec3 glassScale_{1, 1, 1};  // the glass panel's mesh scale and offset at rest
  plk::Vec3 glassOffset_{};
  float showerY_ = 0;
  float flash_ = 0;  // 1 at a copy, fading to 0: the glass lights up with each one
};
