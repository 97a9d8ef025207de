#pragma once

// The run-time objects of the play field by resource path ("Sphere", "LockCool", every stage
// file) and the stage builder's attachers (the gate's here, the
// mechanisms' from theirs). Called once at game start; calling again re-registers the same.
class PlayfieldResources {
 public:
  static void Register();
  // The ball: physics body and collider of a small glossy marble, one child model per skin.
  static constexpr float kBallMass = 30;  // kg: a lock zone's blast (5000 N for one 1/60 s step) throws it 0.39 up
  static constexpr float kBallFriction = 0.2f;
  static constexpr float kBallBounce = 0.35f;
};
