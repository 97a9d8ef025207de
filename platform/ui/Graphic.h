#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

namespace plk {

// Where a graphic draws this frame: the list, its clip rectangle, and the pressed-button look
// (a uniform scale about a point, in screen pixels) of the buttons around it.
struct UiDrawContext {
  UiDrawList* list = nullptr;
  int clip = -1;
  Mat4 localToWorld;  // of the graphic's object
  float lookScale = 1;
  Vec2 lookOffset{};
  Vec2 Apply(Vec2 p) const { return {p.x * lookScale + lookOffset.x, p.y * lookScale + lookOffset.y}; }
  bool Culled(const Vec2 corners[4]) const;  // entirely outside the clip rectangle
};

// A visible element of a canvas, and a target that pointer raycasts can hit. A transparent
// graphic still catches the pointer; switch `raycastTarget` off to let it through.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  RectTransform& rectTransform() const {
    if (RectTransform* r = rect_.Get()) return *r;
    RectTransform& r = RectTransform::Of(gameObject());
    rect_ = &r;
    return r;
  }
  virtual void Emit(const UiDrawContext& /*ctx*/) const {}

 protected:
  // The rectangle's corners after the pressed look, and its unrotated size, in pixels.
  void DrawCorners(const UiDrawContext& ctx, Vec2 corners[4], Vec2* sizePx) const;
  // Pixels per local unit along x, for radii, font sizes and outline widths.
  float PixelsPerUnit(const Vec2& sizePx) const;

 private:
  mutable Handle<RectTransform> rect_;
};

}  // namespace plk
