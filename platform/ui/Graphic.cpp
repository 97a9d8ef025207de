/*
 * Shared geometry for graphics: clip culling, on-screen corners and the pixel scale.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace plk {

bool UiDrawContext::Culled(const Vec2 c[4]) const {
  // A negative index means no clip rectangle, so nothing is culled.
  if (clip < 0) return false;
  UiRect b = UiRect::Around(c, 4);
  const UiClipRect& k = list->clips[clip];
  return !b.Overlaps({k.xMin, k.yMin, k.xMax, k.yMax});
}

void Graphic::DrawCorners(const UiDrawContext& ctx, Vec2 corners[4], Vec2* sizePx) const {
  rectTransform().CornersUnder(ctx.localToWorld, corners);
  // The look is applied before measuring, so the size shrinks with a pressed button; edge lengths
  // keep it independent of rotation.
  for (int i = 0; i < 4; ++i) corners[i] = ctx.Apply(corners[i]);
  *sizePx = {(corners[3] - corners[0]).Length(), (corners[1] - corners[0]).Length()};
}

// A 100-unit-wide rectangle drawn 150 pixels wide gives 1.5. Zero width falls back to height, then
// to the object's scale.
float Graphic::PixelsPerUnit(const Vec2& sizePx) const {
  UiRect r = rectTransform().rect();
  if (r.width() > 0) return sizePx.x / r.width();
  if (r.height() > 0) return sizePx.y / r.height();
  Vec3 s = gameObject().lossyScale();
  return s.y;
}

}  // namespace plk
