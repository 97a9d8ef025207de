/*
 * Checks the easing curves by value, then runs tweens on scene objects and reads position, scale
 * or rotation after a known number of frames. Tweens advance only as the scene ticks, and the
 * fixture resets them around each test because they are reached through static calls rather than
 * owned by a scene. At 60 Hz a 0.1 s leg is 6 frames, which is how the expected values below are
 * reached.
 */
#include "platform/Tween.h"

#include "tests/platform/SceneFixture.h"

namespace plk {

using TweenTest = SceneTest;

TEST(Ease, KnownValues) {
  struct Case { const char* label; Ease ease; float t; float expected; };
  // Expected values follow the curve formulas. In-out cubic at 0.25 is 4 * 0.25^3 = 0.0625, in
  // back at 0.5 comes to about -0.088, and out back at 0.8 to about 1.046, so results outside 0..1
  // must not be clamped.
  const Case cases[] = {
      {"linear mid", Ease::Linear, 0.5f, 0.5f},
      {"in quad", Ease::InQuad, 0.5f, 0.25f},
      {"out quad", Ease::OutQuad, 0.5f, 0.75f},
      {"in-out cubic", Ease::InOutCubic, 0.25f, 0.0625f},
      {"out cubic", Ease::OutCubic, 0.5f, 0.875f},
      {"in circ", Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {"in back dips below zero", Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {"out back overshoots", Ease::OutBack, 0.8f, 1.0f + 2.70158f * -0.008f + 1.70158f * 0.04f},
      {"out bounce end", Ease::OutBounce, 1.0f, 1.0f},
      {"out bounce first hop", Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
      {"in-out quad ends", Ease::InOutQuad, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
  Ease e;
  ASSERT_TRUE(EaseFromName("easeOutBack", &e));
  EXPECT_EQ(e, Ease::OutBack);
  EXPECT_FALSE(EaseFromName("wobble", &e));
}

// A held game clock (a full-screen ad) stops the game's tweens, delays included; the unscaled
// ones (the UI over the ad) run on, and the game's resume where they stood.
TEST_F(TweenTest, AHeldClockStopsGameTweensButNotUnscaledOnes) {
  GameObject* game = scene().CreateObject("stage");
  GameObject* ui = scene().CreateObject("card");
  Tween::MoveLocal(game, {10, 0, 0}, 1.0);
  // After 30 frames this has spent 0.4 s waiting and 0.1 s of its 0.5 s moving, a fifth of the way
  // from 1 to 2, hence 1.2.
  Tween::Scale(game, {2, 2, 2}, 0.5, {.delay = 0.4});
  Tween::Scale(ui, {2, 2, 2}, 1.0, {.unscaled = true});
  Frames(30);
  EXPECT_NEAR(game->localPosition().x, 5, 1e-3f);
  EXPECT_NEAR(game->localScale().x, 1.2f, 1e-3f);
  Time::SetHeld(true);
  Frames(30);
  EXPECT_NEAR(game->localPosition().x, 5, 1e-3f);
  EXPECT_NEAR(game->localScale().x, 1.2f, 1e-3f);
  // The card has had 60 frames, its full second, although the game clock stood still for half of
  // them.
  EXPECT_NEAR(ui->localScale().x, 2, 1e-4f);
  EXPECT_FALSE(Tween::IsTweening(ui));
  Time::SetHeld(false);
  Frames(15);
  // Held frames do not count: 30 before and 15 after make 0.75 s of the move.
  EXPECT_NEAR(game->localPosition().x, 7.5f, 1e-3f);
  Frames(15);
  EXPECT_FALSE(Tween::IsTweening(game));
}

TEST_F(TweenTest, PingPongOnceIsBackAtStartAfterTwoLegs) {
  GameObject* o = scene().CreateObject("btn");
  Tween::Scale(o, {1.3f, 1.3f, 1.3f}, 0.1, {.pingPong = 1});
  Frames(6);  // 0.1 s: the far end
  EXPECT_NEAR(o->localScale().x, 1.3f, 1e-4f);
  Frames(6);  // 0.2 s: back
  EXPECT_NEAR(o->localScale().x, 1.0f, 1e-4f);
  EXPECT_FALSE(Tween::IsTweening(o));

  // Two loops are two swings; endless keeps going.
  Tween::Scale(o, {2, 2, 2}, 0.1, {.pingPong = 2});
  // Three legs of 6 frames end at the far side of the second swing, so one leg is still to come.
  Frames(18);
  EXPECT_NEAR(o->localScale().x, 2.0f, 1e-4f);
  EXPECT_TRUE(Tween::IsTweening(o));
  Frames(6);
  EXPECT_FALSE(Tween::IsTweening(o));
  Tween::Scale(o, {3, 3, 3}, 0.1, {.pingPong = -1});
  Simulate(10);
  EXPECT_TRUE(Tween::IsTweening(o));
  // An endless tween has no last leg, so only a cancel or the end of its object stops it.
  Tween::Cancel(o);
  EXPECT_FALSE(Tween::IsTweening(o));
}

TEST_F(TweenTest, DelayEaseCompletionAndZeroLength) {
  GameObject* o = scene().CreateObject("panel");
  int done = 0;
  Tween::MoveLocal(o, {0, 10, 0}, 0.5, {.delay = 0.5, .ease = Ease::Linear, .onComplete = [&] { ++done; }});
  Simulate(0.5);
  EXPECT_NEAR(o->localPosition().y, 0.0f, 1e-4f);
  Simulate(0.25);
  EXPECT_NEAR(o->localPosition().y, 5.0f, 1e-3f);
  Simulate(0.25);
  EXPECT_NEAR(o->localPosition().y, 10.0f, 1e-4f);
  EXPECT_EQ(done, 1);

  // Zero length applies at once, completes on the next update.
  Tween::Scale(o, {0.5f, 0.5f, 0.5f}, 0, {.onComplete = [&] { ++done; }});
  // Read before any frame has run, while the callback still waits for the next tick.
  EXPECT_EQ(o->localScale().x, 0.5f);
  EXPECT_EQ(done, 1);
  Frames(1);
  EXPECT_EQ(done, 2);

  // One axis leaves the others free.
  o->SetLocalPosition({1, 2, 3});
  Tween::MoveLocalAxis(o, 0, 5, 0.1);
  // Moves y after the tween has started; a tween that wrote back the whole starting vector would
  // return it to 2.
  o->SetLocalPosition({1, 7, 3});
  Frames(6);
  EXPECT_EQ(o->localPosition(), Vec3(5, 7, 3));

  // A punch goes out and ends back where it started, not at its target.
  Tween::MoveLocalAxis(o, 1, 17, 0.2, {.ease = Ease::Punch});
  Simulate(0.1);
  // Halfway through, the punch is at its full reach, from 7 to 17.
  EXPECT_NEAR(o->localPosition().y, 17.0f, 1e-3f);
  Simulate(0.15);
  EXPECT_EQ(o->localPosition().y, 7.0f);

  // Cancelled tweens and tweens of destroyed objects stop quietly.
  Tween::MoveLocal(o, {100, 0, 0}, 1, {.onComplete = [&] { ++done; }});
  Scene::Destroy(o);
  Simulate(2);
  // The count stays at 2, so destroying the object drops the completion callback too.
  EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, RotateInterpolatesEulerNumericallySoFullTurnsWork) {
  GameObject* o = scene().CreateObject("spinner");
  // Start and end are the same orientation, so blending rotations would not move at all. Blending
  // the angles gives 180 at half time and 270 at three quarters.
  Tween::RotateLocal(o, {0, 360, 0}, 1.0);
  Simulate(0.5);
  EXPECT_NEAR(o->localEulerAngles().y, 180.0f, 0.05f);
  Simulate(0.25);
  EXPECT_NEAR(o->localEulerAngles().y, 270.0f, 0.05f);
  Simulate(0.25);
  EXPECT_NEAR(AngleBetween(o->localRotation(), Quat::Identity()), 0.0f, 0.05f);
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweens) {
  GameObject* o = scene().CreateObject("chain");
  // The callback cancels its own object's tweens and starts another while the update is still
  // running, so the set of tweens changes under it.
  Tween::MoveLocal(o, {1, 0, 0}, 0.1, {.onComplete = [o] {
    Tween::Cancel(o);
    Tween::MoveLocal(o, {1, 1, 0}, 0.1);
  }});
  Simulate(0.3);
  EXPECT_NEAR(o->localPosition().y, 1.0f, 1e-4f);
  int values = 0;
  float last = 0;
  Tween::Value(o, 0, 10, 0.2, [&](float v) { ++values; last = v; });
  Simulate(0.2);
  EXPECT_GT(values, 5);
  // However the frames divide the duration, the last value handed over must be the end value
  // itself.
  EXPECT_FLOAT_EQ(last, 10.0f);
}

}  // namespace plk
