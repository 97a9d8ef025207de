#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace plk {
class GameObject;
class MeshRenderer;
class ParticleEmitter;
class TextMesh;
}  // namespace plk
class Ball;

// A multiplier gate: every ball passing it for the first time queues doubleAmt - 1 copies, made
// one per frame through the controller. Its colours follow its value.
class Doubler : public plk::Component {
 public:
  int doubleAmt = 2;
  plk::MeshRenderer* doublerImage = nullptr;  // the coloured panel
  plk::GameObject* doubleShower = nullptr;    // bounces at each copy
  plk::TextMesh* doubleTxt = nullptr;         // "2x"
  plk::ParticleEmitter* sparks = nullptr;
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

  void Start() override;
  void Update() override;

  // The colour row of a value: panel, outline and the five material properties, or null.
  struct ColorRow {
    const char* panel;
    const char* outline;
    const char* props[5];  // "_Color1_F", "_Color1_T", "_Color1_D", "_Color1_R", "_Color1_L"
  };
  static const ColorRow* RowFor(int value);
  static constexpr const char* kProps[5] = {"_Color1_F", "_Color1_T", "_Color1_D", "_Color1_R", "_Color1_L"};

 private:
  void ShowValue(int value);
};
