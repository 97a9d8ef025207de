#pragma once
#include <functional>

#include "platform/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace plk {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

// A viewport (this object's rectangle, an invisible raycast target that clips its children)
// over a content rectangle that the pointer drags along the enabled axes, with inertia after the
// release and rubber-band edges. Positions and velocities are in the content's parent's units
// (canvas units for a plain hierarchy); the content position is its local x and y.
class ScrollView : public Graphic, public PointerHandler {
 public:
  Handle<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds to spring back from past an edge
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the velocity left after one second
  bool clipContent = true;
  Vec2 velocity{};  // units per second, settable

  std::function<void(const PointerEvent&)> onBeginDrag;
  std::function<void(const PointerEvent&)> onDrag;
  std::function<void(const PointerEvent&)> onEndDrag;  // position is the release position

  Vec2 contentPosition() const;
  void SetContentPosition(Vec2 p);
  void StopMovement() { velocity = {}; }
  bool isDragging() const { return dragging_; }

  bool HandlesDrag() const override { return true; }
  void OnInitializePotentialDrag(const PointerEvent&) override { velocity = {}; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool PointerInContentSpace(Vec2 screen, Vec2* out) const;
  // How far the content must move to sit inside the viewport's edges, if it moved by `delta`.
  Vec2 EdgeOffset(Vec2 delta) const;

  bool dragging_ = false;
  Vec2 pointerStart_{}, contentStart_{}, previousPosition_{};
};

}  // namespace plk
