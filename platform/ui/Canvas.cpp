/*
 * Keeps each canvas matched to the screen and lists the root canvases in draw order. Enabling and
 * disabling maintain a shared list of ids, which Active prunes, filters and sorts, and LayoutAll
 * lays out what Active returns. Layout derives everything from scaleFactor and remembers the
 * inputs it saw, so repeated calls cost little while nothing changes.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Input.h"

namespace plk {

namespace {
std::vector<ObjectId> gActive;  // enabled canvases, by id so a destroyed one reads as gone
uint64_t gWakeCounter = 0;
}  // namespace

void Canvas::Awake() {
  order_ = ++gWakeCounter;
  Layout();
}

void Canvas::OnEnable() {
  if (std::find(gActive.begin(), gActive.end(), Id()) == gActive.end()) gActive.push_back(Id());
}

void Canvas::OnDisable() {
  std::erase(gActive, Id());
}

float Canvas::scaleFactor() const {
  float sw = static_cast<float>(Input::screenWidth()) / referenceResolution.x;
  float sh = static_cast<float>(Input::screenHeight()) / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(sw, sh);
    case ScreenMatchMode::Shrink:
      return std::max(sw, sh);
    case ScreenMatchMode::MatchWidthOrHeight: {
      float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Blending logarithms gives a geometric mean: ratios 2 and 0.5 at an even blend give 1,
      // where a plain average would give 1.25.
      return std::exp2(std::log2(sw) * (1 - m) + std::log2(sh) * m);
    }
  }
  return 1;
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Input::screenWidth()) / s, static_cast<float>(Input::screenHeight()) / s};
}

void Canvas::Layout() {
  const float s = scaleFactor();
  // The scale is compared too, because changing the reference resolution or match mode alters it
  // without a screen resize.
  if (laidOutVersion_ == RectTransform::layoutVersion() && laidOutWidth_ == Input::screenWidth() &&
      laidOutHeight_ == Input::screenHeight() && laidOutScale_ == s)
    return;
  GameObject& o = gameObject();
  Vec3 parentScale = o.parent() ? o.parent()->lossyScale() : Vec3{1, 1, 1};
  // Dividing by the parent's scale makes the world scale come out as s: for s = 1.5 under a parent
  // of 0.5, the local scale is 3. A zero parent scale is not divided by.
  Vec3 scale{parentScale.x != 0 ? s / parentScale.x : s, parentScale.y != 0 ? s / parentScale.y : s, 1};
  Vec3 centre{Input::screenWidth() * 0.5f, Input::screenHeight() * 0.5f, 0};
  // Written only when they change: a pose write marks the whole tree as moved.
  if (o.localScale() != scale) o.SetLocalScale(scale);
  Quat r = o.rotation();
  if (r.x != 0 || r.y != 0 || r.z != 0) o.SetRotation(Quat{});
  if ((o.position() - centre).LengthSq() > 1e-6f) o.SetPosition(centre);
  RectTransform& rt = rectTransform();
  Vec2 sz = size();
  // With a centred pivot, placing the object at the screen's centre makes the rectangle cover the
  // screen exactly.
  if (rt.pivot() != Vec2{0.5f, 0.5f}) rt.SetPivot({0.5f, 0.5f});
  if (rt.sizeDelta() != sz) rt.SetSizeDelta(sz);
  rt.SyncTree();
  // Read after the writes above, so a version change they cause is not taken for a new one on the
  // next call.
  laidOutVersion_ = RectTransform::layoutVersion();
  laidOutWidth_ = Input::screenWidth();
  laidOutHeight_ = Input::screenHeight();
  laidOutScale_ = s;
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
  float s = scaleFactor();
  return {p.x / s, p.y / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 c) const {
  float s = scaleFactor();
  return {c.x * s, c.y * s};
}

std::vector<Canvas*> Canvas::Active() {
  std::vector<Canvas*> out;
  // Must come before the loop, which dereferences each resolved id without a null check.
  std::erase_if(gActive, [](ObjectId id) { return Object::Resolve(id) == nullptr; });
  for (ObjectId id : gActive) {
    auto* c = static_cast<Canvas*>(Object::Resolve(id));
    if (!c->isActiveAndEnabled()) continue;
    GameObject* p = c->gameObject().parent();
    // The search starts at the parent, so a canvas cannot find itself and be skipped as nested.
    if (p && p->GetComponentInParent<Canvas>()) continue;
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order_ < b->order_;
  });
  return out;
}

void Canvas::LayoutAll() {
  for (Canvas* c : Active()) c->Layout();
}

}  // namespace plk
