/*
 * Scrolls by rewriting the content's local position, working in the space of the content's parent.
 * OnBeginDrag records where pointer and content started, OnDrag places the content from those two
 * points, and LateUpdate moves it when no drag is on, by spring, inertia or clamping. Both paths
 * ask EdgeOffset which correction a proposed move needs. During a drag LateUpdate only estimates
 * velocity, which inertia or the spring uses after the release.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace plk {

namespace {

float& Axis(Vec2& v, int a) {
  return a == 0 ? v.x : v.y;
}

// Bounds of a rectangle in the local space of `space` (null: world).
UiRect BoundsIn(const GameObject* space, const RectTransform& rt) {
  Vec2 c[4];
  rt.GetWorldCorners(c);
  Mat4 inv = space ? space->worldToLocal() : Mat4{};
  for (Vec2& p : c) {
    Vec3 l = inv.TransformPoint({p.x, p.y, 0});
    p = {l.x, l.y};
  }
  return UiRect::Around(c, 4);
}

// Past an edge the content follows the pointer less and less, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
         (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) and stays within 0..1 for any step length.
  float ex = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * ex;
  float out = target + (change + temp) * ex;
  // Equal sides mean the step reached or passed the target: from 0 towards 10, an out of 10.2 is
  // set back to 10 and the speed dropped.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

Vec2 ScrollView::contentPosition() const {
  if (!content) return {};
  Vec3 p = content->gameObject().localPosition();
  return {p.x, p.y};
}

void ScrollView::SetContentPosition(Vec2 p) {
  if (!content) return;
  GameObject& o = content->gameObject();
  Vec3 cur = o.localPosition();
  // A disabled axis keeps its current value, so callers may pass both.
  Vec3 next{horizontal ? p.x : cur.x, vertical ? p.y : cur.y, cur.z};
  if (next != cur) o.SetLocalPosition(next);
}

bool ScrollView::PointerInContentSpace(Vec2 screen, Vec2* out) const {
  if (!content) return false;
  const GameObject* space = content->gameObject().parent();
  Vec3 l = space ? space->InverseTransformPoint({screen.x, screen.y, 0}) : Vec3{screen.x, screen.y, 0};
  *out = {l.x, l.y};
  return true;
}

Vec2 ScrollView::EdgeOffset(Vec2 delta) const {
  Vec2 offset{};
  if (!content || movementType == ScrollMovement::Unrestricted) return offset;
  const GameObject* space = content->gameObject().parent();
  UiRect view = BoundsIn(space, rectTransform());
  UiRect cont = BoundsIn(space, *content.Get());
  Vec2 pivot = content->pivot();
  const bool axisOn[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axisOn[a]) continue;
    float vMin = a ? view.yMin : view.xMin, vMax = a ? view.yMax : view.xMax;
    float cMin = a ? cont.yMin : cont.xMin, cMax = a ? cont.yMax : cont.xMax;
    // Content smaller than the view counts as view-sized around its pivot.
    float excess = (vMax - vMin) - (cMax - cMin);
    // With a view of 100, content of 60 and pivot 1, excess is 40 and all of it extends cMin, so
    // the content rests against the view's max edge.
    if (excess > 0) {
      cMin -= excess * Axis(pivot, a);
      cMax += excess * (1 - Axis(pivot, a));
    }
    float d = Axis(delta, a);
    // Content is now at least view-sized, so at most one edge can show a gap. With vMin 0 and cMin
    // + d at 30, the offset is -30.
    if (cMin + d > vMin)
      Axis(offset, a) = vMin - (cMin + d);
    else if (cMax + d < vMax)
      Axis(offset, a) = vMax - (cMax + d);
  }
  return offset;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  if (!isActiveAndEnabled()) return;
  dragging_ = true;
  PointerInContentSpace(e.position, &pointerStart_);
  contentStart_ = contentPosition();
  if (onBeginDrag) onBeginDrag(e);
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!dragging_) return;
  Vec2 local;
  if (PointerInContentSpace(e.position, &local)) {
    // Measured from the start of the drag, so edge resistance doesn't build up from event to
    // event.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    Vec2 offset = EdgeOffset(pos - contentPosition());
    pos = pos + offset;
    // The offset has just pinned pos to the edge; Elastic lets part of the excess back out.
    // Dragged 100 past the min edge of a view 100 wide, offset.x is -100, RubberDelta about -35.5,
    // and the content shows 35.5 past it.
    if (movementType == ScrollMovement::Elastic) {
      UiRect view = BoundsIn(content ? content->gameObject().parent() : nullptr, rectTransform());
      if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width());
      if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height());
    }
    SetContentPosition(pos);
  }
  if (onDrag) onDrag(e);
}

void ScrollView::OnEndDrag(const PointerEvent& e) {
  dragging_ = false;
  if (onEndDrag) onEndDrag(e);
}

void ScrollView::OnDisable() {
  // OnDrag ignores the rest of an interrupted gesture once this is cleared.
  dragging_ = false;
  velocity = {};
}

void ScrollView::LateUpdate() {
  if (!content) return;
  const float dt = Time::deltaTime();
  // The velocity estimate below divides by dt.
  if (dt <= 0) return;
  Vec2 offset = EdgeOffset({});
  if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
    Vec2 pos = contentPosition();
    for (int a = 0; a < 2; ++a) {
      float& v = Axis(velocity, a);
      if (movementType == ScrollMovement::Elastic && Axis(offset, a) != 0) {
        Axis(pos, a) = SmoothDamp(Axis(pos, a), Axis(pos, a) + Axis(offset, a), v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising to dt makes the decay independent of frame rate: at 0.135, two half-second steps
        // each leave about 0.367, together 0.135.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        Axis(pos, a) += v * dt;
      } else {
        v = 0;
      }
    }
    // The inertia step may have crossed an edge, so the new position is checked again.
    if (movementType == ScrollMovement::Clamped) pos = pos + EdgeOffset(pos - contentPosition());
    SetContentPosition(pos);
  }
  if (dragging_ && inertia) {
    Vec2 now = contentPosition();
    Vec2 fresh = (now - previousPosition_) * (1 / dt);
    // Blending smooths out uneven pointer movement: a frame of 0.02 s takes 20% of the fresh
    // speed. The cap stops long frames from overshooting it.
    float k = std::min(1.0f, dt * 10);
    velocity = velocity + (fresh - velocity) * k;
  }
  // Stored on idle frames too, so a new drag's first estimate doesn't start from where the last
  // drag ended.
  previousPosition_ = contentPosition();
}

}  // namespace plk
