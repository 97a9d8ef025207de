/*
 * Turns anchors, pivot and size delta into a size and an anchor reference point, and keeps the
 * object's local position equal to that reference plus its anchored position. Measured caches size
 * and reference under a version counter shared by all rectangles. Sync compares the current
 * reference with the last one and shifts the local position by the difference. Layout setters go
 * through KeepingAnchoredPosition, which then syncs the children, because their references depend
 * on this rectangle.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace plk {

UiRect UiRect::Intersect(const UiRect& o) const {
  UiRect r{std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax), std::min(yMax, o.yMax)};
  // Rectangles that don't meet collapse to zero extent instead of a negative one: 0..10 and 20..30
  // give 20..20.
  if (r.xMax < r.xMin) r.xMax = r.xMin;
  if (r.yMax < r.yMin) r.yMax = r.yMin;
  return r;
}

UiRect UiRect::Around(const Vec2* p, int n) {
  // Starting from the first point means n must be at least 1.
  UiRect b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < n; ++i) {
    b.xMin = std::min(b.xMin, p[i].x);
    b.yMin = std::min(b.yMin, p[i].y);
    b.xMax = std::max(b.xMax, p[i].x);
    b.yMax = std::max(b.yMax, p[i].y);
  }
  return b;
}

namespace {

// The screen looks straight down z, so a point maps back through the x and y columns alone;
// an element scaled flat (or turned edge-on) has no inverse.
bool ToLocal(const Mat4& m, Vec2 screen, Vec2* local) {
  float a = m.m[0], b = m.m[4], c = m.m[1], d = m.m[5];
  float det = a * d - b * c;
  // Without rotation the determinant is x scale times y scale, so 0.0001 on both axes is about the
  // limit. On failure *local is left unwritten.
  if (std::fabs(det) < 1e-8f) return false;
  float px = screen.x - m.m[12], py = screen.y - m.m[13];
  *local = {(d * px - b * py) / det, (a * py - c * px) / det};
  return true;
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& o) {
  if (auto* rt = o.GetComponent<RectTransform>()) return *rt;
  return *o.AddComponent<RectTransform>();
}

const RectTransform* RectTransform::ParentRect() const {
  GameObject* p = gameObject().parent();
  if (!p) return nullptr;
  // A handle that yields null falls through to the lookup, so a rectangle added later to the same
  // parent is found.
  if (parentRectOwner_ == p->Id())
    if (RectTransform* r = parentRect_.Get()) return r;
  RectTransform* r = p->GetComponent<RectTransform>();
  parentRectOwner_ = p->Id();
  parentRect_ = r;
  return r;
}

Vec2 RectTransform::ParentSize(Vec2* parentMin) const {
  const RectTransform* prt = ParentRect();
  // Without a parent rectangle the size is just sizeDelta and the reference is the origin.
  if (!prt) {
    *parentMin = {};
    return {};
  }
  Vec2 s = prt->size();
  *parentMin = {-prt->pivot_.x * s.x, -prt->pivot_.y * s.y};
  return s;
}

const RectTransform::Measure& RectTransform::Measured() const {
  GameObject* p = gameObject().parent();
  ObjectId pid = p ? p->Id() : ObjectId{};
  // Moving to another parent doesn't bump the version, so the parent's id is checked as well.
  if (measuredVersion_ == layoutVersion_ && measuredParent_ == pid) return measured_;
  Vec2 pmin;
  Vec2 ps = ParentSize(&pmin);
  // The reference lies between the anchors at the pivot's fraction. With a parent 200 wide and
  // centred (pmin.x -100), anchors 0 and 0.5, pivot 0.5 and sizeDelta -20, ax is 0.25, the
  // reference is -50 and the width 80.
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  measured_.size = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                    ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  measured_.anchorRef = {pmin.x + ps.x * ax, pmin.y + ps.y * ay};
  measuredVersion_ = layoutVersion_;
  measuredParent_ = pid;
  return measured_;
}

Vec2 RectTransform::size() const {
  return Measured().size;
}

void RectTransform::Sync() const {
  GameObject& o = gameObject();
  GameObject* p = o.parent();
  ObjectId pid = p ? p->Id() : ObjectId{};
  Vec2 ref = ComputeAnchorRef();
  Vec3 lp = o.localPosition();
  if (!synced_) {
    // A fresh rectangle reads the object's local position as its anchored position.
    o.SetLocalPosition({lp.x + ref.x, lp.y + ref.y, lp.z});
  } else if (pid != lastParent_) {
    // Re-parented: the object kept its pose, so only the reference moves.
  } else if (ref.x != lastRef_.x || ref.y != lastRef_.y) {
    // If the reference goes from -50 to -80, a local x of -40 becomes -70, still 10 from the
    // anchor.
    o.SetLocalPosition({lp.x + ref.x - lastRef_.x, lp.y + ref.y - lastRef_.y, lp.z});
  }
  synced_ = true;
  // After a re-parent this alone changes the anchored position: with local x at 30, a reference
  // going from 0 to 50 turns 30 into -20.
  lastParent_ = pid;
  lastRef_ = ref;
}

void RectTransform::SyncChildren() const {
  // A child without a rectangle ends the walk on its branch.
  for (auto& ch : gameObject().children())
    if (auto* rt = ch->GetComponent<RectTransform>()) rt->SyncTree();
}

void RectTransform::SyncTree() const {
  Sync();
  SyncChildren();
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  Vec3 lp = gameObject().localPosition();
  return {lp.x - lastRef_.x, lp.y - lastRef_.y};
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Sync();
  Vec3 lp = gameObject().localPosition();
  gameObject().SetLocalPosition({lastRef_.x + v.x, lastRef_.y + v.y, lp.z});
}

// The anchored position must be read before `change`, while the old layout still holds. The
// version bump then makes ComputeAnchorRef measure the new values, and storing lastRef_ here keeps
// the next Sync from shifting the position a second time.
template <class F>
void RectTransform::KeepingAnchoredPosition(F change) {
  Vec2 ap = anchoredPosition();
  change();
  ++layoutVersion_;
  lastRef_ = ComputeAnchorRef();
  Vec3 lp = gameObject().localPosition();
  gameObject().SetLocalPosition({lastRef_.x + ap.x, lastRef_.y + ap.y, lp.z});
  SyncChildren();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  KeepingAnchoredPosition([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
  KeepingAnchoredPosition([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  KeepingAnchoredPosition([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(Vec2 v) {
  KeepingAnchoredPosition([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
  KeepingAnchoredPosition([&] { sizeDelta_ = v; });
}

void RectTransform::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

void RectTransform::Place(Vec2 anchor, Vec2 anchored, Vec2 sz, Vec2 pv) {
  KeepingAnchoredPosition([&] {
    anchorMin_ = anchorMax_ = anchor;
    sizeDelta_ = sz;
    pivot_ = pv;
  });
  // The change above preserved the old offset, so the requested one is set last.
  SetAnchoredPosition(anchored);
}

UiRect RectTransform::rect() const {
  Vec2 s = size();
  // A width of 100 with pivot 0.25 spans -25..75.
  return {-pivot_.x * s.x, -pivot_.y * s.y, (1 - pivot_.x) * s.x, (1 - pivot_.y) * s.y};
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  Sync();
  CornersUnder(gameObject().localToWorld(), out);
}

// Uses the matrix as given and doesn't sync, so the caller must have synced the object before
// taking it.
void RectTransform::CornersUnder(const Mat4& m, Vec2 out[4]) const {
  UiRect r = rect();
  const Vec3 local[4] = {{r.xMin, r.yMin, 0}, {r.xMin, r.yMax, 0}, {r.xMax, r.yMax, 0}, {r.xMax, r.yMin, 0}};
  for (int i = 0; i < 4; ++i) {
    Vec3 w = m.TransformPoint(local[i]);
    out[i] = {w.x, w.y};
  }
}

UiRect RectTransform::worldBounds() const {
  Vec2 c[4];
  GetWorldCorners(c);
  return UiRect::Around(c, 4);
}

Vec2 RectTransform::worldPivot() const {
  Sync();
  Vec3 p = gameObject().position();
  return {p.x, p.y};
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2* local) const {
  Sync();
  return ToLocal(gameObject().localToWorld(), screen, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 l;
  // Testing in local space makes a rotated element hit by its own outline, not by its worldBounds.
  return ScreenToLocal(screen, &l) && rect().Contains(l);
}

bool RectTransform::ContainsUnder(const Mat4& m, Vec2 screen) const {
  Vec2 l;
  return ToLocal(m, screen, &l) && rect().Contains(l);
}

}  // namespace plk
