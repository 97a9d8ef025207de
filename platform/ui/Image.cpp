/*
 * Turns an image's settings into one quad in the draw list, or none when it would be invisible,
 * empty or clipped away. An enabled corner gradient on the same object adds its colours.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace plk {

const UICornersGradient* Image::Gradient() const {
  const size_t count = gameObject().components().size();
  // A failed search is remembered by the component count, so images without a gradient search
  // again only once that count changes.
  if (UICornersGradient* g = gradient_.Get(); g || count == gradientLookupCount_) return g;
  gradient_ = gameObject().GetComponent<UICornersGradient>();
  gradientLookupCount_ = count;
  return gradient_.Get();
}

void Image::Emit(const UiDrawContext& ctx) const {
  if (color.a <= 0) return;
  if (fillMethod != UiFillMethod::None && fillAmount <= 0) return;
  Vec2 corners[4], sizePx;
  DrawCorners(ctx, corners, &sizePx);
  if (sizePx.x <= 0 || sizePx.y <= 0 || ctx.Culled(corners)) return;

  UiQuad& q = ctx.list->AddQuad();
  std::copy(corners, corners + 4, q.corners);
  q.size = sizePx;
  q.color = color;
  // A sprite wins over an icon, and either wins over the plain shape.
  q.shape = !sprite.empty() ? UiShape::Sprite : !icon.empty() ? UiShape::Icon : shape;
  q.radius = shape == UiShape::RoundedRect ? cornerRadius * PixelsPerUnit(sizePx) : 0;
  q.sprite = sprite;
  q.icon = icon;
  q.tintIcon = tintIcon;
  q.fillMethod = fillMethod;
  q.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
  q.fillOrigin = fillOrigin;
  q.fillClockwise = fillClockwise;
  q.clip = ctx.clip;
  if (const UICornersGradient* g = Gradient(); g && g->enabled()) {
    q.gradient = true;
    // The colours follow the order of the quad's corners: bottom-left, top-left, top-right,
    // bottom-right.
    q.cornerColors[0] = g->m_bottomLeftColor;
    q.cornerColors[1] = g->m_topLeftColor;
    q.cornerColors[2] = g->m_topRightColor;
    q.cornerColors[3] = g->m_bottomRightColor;
  }
}

}  // namespace plk
