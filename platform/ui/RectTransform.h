#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {

// An axis-aligned rectangle; in local units or screen pixels as the function says.
struct UiRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  Vec2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool Overlaps(const UiRect& o) const {
    return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
  }
  UiRect Intersect(const UiRect& o) const;
  static UiRect Around(const Vec2* points, int count);  // smallest rectangle holding the points
};

// The rectangle of a UI object inside its parent's rectangle, in canvas units. Anchors are
// fractions of the parent's rectangle; the pivot is a fraction of this one. The object's local
// position is the pivot's place relative to the parent's pivot, so tweens of the local position
// move the element; anchoredPosition is that position measured from the anchors instead. When the
// parent's rectangle changes, the local position follows so that anchoredPosition is kept.
// World space of a canvas is screen pixels, so world corners are screen pixels too.
class RectTransform : public Component {
 public:
  RectTransform() { ++layoutVersion_; }
  ~RectTransform() override { ++layoutVersion_; }
  // The object's rectangle, added when it has none.
  static RectTransform& Of(GameObject& o);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  // Fills the parent: anchors 0..1, no size delta, no offset.
  void Stretch();
  // Fixed size at a point of the parent: both anchors at `anchor`.
  void Place(Vec2 anchor, Vec2 anchoredPosition, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

  Vec2 size() const;
  UiRect rect() const;  // local units, the pivot at the origin
  // Screen pixels, in the order bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec2 out[4]) const;
  UiRect worldBounds() const;  // screen pixels, axis-aligned around the corners
  Vec2 worldPivot() const;     // screen pixels
  // False when the object is scaled flat (scale 0 on x or y): nothing maps back.
  bool ScreenToLocal(Vec2 screen, Vec2* local) const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // The same, for a caller that already holds the object's local-to-world matrix.
  void CornersUnder(const Mat4& localToWorld, Vec2 out[4]) const;
  bool ContainsUnder(const Mat4& localToWorld, Vec2 screen) const;

  // Re-bases the local position on the parent's current rectangle (this object, or it and every
  // descendant). The canvas runs it over its tree each frame; setters run it where they change a size.
  void Sync() const;
  void SyncTree() const;
  // Changes whenever any rectangle is added, removed or changed.
  static uint64_t layoutVersion() { return layoutVersion_; }

 private:
  struct Measure {
    Vec2 size, anchorRef;
  };
  // Size and anchor reference, cached until any rectangle changes anywhere.
  const Measure& Measured() const;
  Vec2 ComputeAnchorRef() const { return Measured().anchorRef; }
  const RectTransform* ParentRect() const;
  Vec2 ParentSize(Vec2* parentMin) const;
  template <class F>
  void KeepingAnchoredPosition(F change);
  void SyncChildren() const;

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
  mutable Vec2 lastRef_{};  // anchor reference point the local position is measured from
  mutable ObjectId lastParent_{};
  mutable bool synced_ = false;
  mutable Handle<RectTransform> parentRect_;  // cached lookup, checked against the parent's id
  mutable ObjectId parentRectOwner_{};
  mutable Measure measured_{};
  mutable uint64_t measuredVersion_ = 0;
  mutable ObjectId measuredParent_{};
  static inline uint64_t layoutVersion_ = 1;  // bumped by every change of any rectangle
};

}  // namespace plk
