#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
class ParticleEmitter;
class Text;
}  // namespace plk

// One gold coin flying between two screen objects; on landing it chimes, bounces the meter and
// refreshes the gold shown. Lives 0.9 s; lowers gv.activeCoinSpam once as it dies.
class CoinSender : public plk::Component {
 public:
  static constexpr double kFlight = 0.9;  // seconds
  // The coin's offsets are in flight units: one unit is this many canvas units, so a random-x
  // coin starts up to a third of the reference width to either side.
  static constexpr float kCanvasPerUnit = 360;
  static constexpr float kStartScale = 0.0003f;  // in flight units; the coin then doubles
  static constexpr float kEndScale = 0.0006f;
  static constexpr float kCoinSize = 72;  // canvas units of the coin at its start scale
  static constexpr float kLandVolume = 0.5f;
  static constexpr double kStreakGap = 0.25;    // seconds between landings that still make a run
  static constexpr int kStreakSteps = 8;        // the run climbs this many steps at most
  static constexpr float kStreakStep = 0.045f;  // pitch added per step

  // The pitch of a landing at `now` (unscaled seconds), after the landings before it.
  static float LandingPitch(double now);

  plk::Text* textRef = nullptr;
  plk::ParticleEmitter* coinBlast = nullptr;
  int32_t addAmt = 0;

  void FireMe(plk::GameObject* startObj, plk::GameObject* endObj, bool randomX);
  void KillMe();
  void OnDestroy() override;

  // The "coinSender" prefab: a spinning gold disc on the effects canvas (made on first use).
  static plk::GameObject* Create(plk::GameObject* parent);

 private:
  void ReleaseSlot();
  float PixelsPerUnit() const;  // screen pixels of one flight unit on the coin's canvas
  bool counted_ = false;
};
