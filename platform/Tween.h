#pragma once
#include <cstdint>
#include <functional>

#include "platform/Math.h"
#include "platform/Object.h"

namespace plk {

class GameObject;

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,  // overshoot 1.70158
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
  Punch,  // out and back to the start: for a single "bump"
};
float Evaluate(Ease ease, float t);
bool EaseFromName(const char* name, Ease* out);  // "linear", "easeOutBack", "outBack", ...

struct TweenOptions {
  double delay = 0;
  Ease ease = Ease::Linear;
  // A ping-pong of N loops is N out-and-back swings, each leg taking the tween's time; -1 is endless.
  int pingPong = 0;
  // Plain repeats from the start; -1 is endless. Ignored when pingPong is set.
  int repeat = 0;
  std::function<void()> onComplete = {};
  std::function<void(float)> onUpdate = {};  // eased progress of the current leg, after the value is applied
  // On the unscaled clock, which runs on while the game clock is held: the UI's own motion (a
  // popup's entrance) that must play over a full-screen ad too.
  bool unscaled = false;
};

using TweenId = uint64_t;

// Tweens of scene objects and values on the game clock (or the unscaled one, see TweenOptions). A zero-length tween with no delay applies
// at once; its completion runs on the next tween update.
class Tween {
 public:
  static TweenId Move(GameObject* o, const Vec3& to, double time, TweenOptions opt = {});
  static TweenId MoveLocal(GameObject* o, const Vec3& to, double time, TweenOptions opt = {});
  // One axis only (0 x, 1 y, 2 z); the other axes stay free for other tweens or code.
  static TweenId MoveAxis(GameObject* o, int axis, float to, double time, TweenOptions opt = {});
  static TweenId MoveLocalAxis(GameObject* o, int axis, float to, double time, TweenOptions opt = {});
  // Euler angles interpolated numerically from the current ones: to (0, 360, 0) is a full turn.
  static TweenId Rotate(GameObject* o, const Vec3& toEuler, double time, TweenOptions opt = {});
  static TweenId RotateLocal(GameObject* o, const Vec3& toEuler, double time, TweenOptions opt = {});
  // Spins about a local axis by a number of degrees.
  static TweenId RotateAroundLocal(GameObject* o, const Vec3& axis, float degrees, double time,
                                   TweenOptions opt = {});
  static TweenId Scale(GameObject* o, const Vec3& to, double time, TweenOptions opt = {});
  static TweenId Value(GameObject* owner, float from, float to, double time, std::function<void(float)> set,
                       TweenOptions opt = {});
  static TweenId ValueColor(GameObject* owner, const Color& from, const Color& to, double time,
                            std::function<void(const Color&)> set, TweenOptions opt = {});

  static void Cancel(GameObject* o, bool callComplete = false);  // every tween of the object
  static void Cancel(TweenId id);
  static bool IsTweening(GameObject* o);
  static bool IsTweening(TweenId id);
  static size_t ActiveCount();

  static void Update();  // each tween on the clock of its object when it was made (Time.h)
  static void Reset();
};

}  // namespace plk
