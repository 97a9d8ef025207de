#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"

namespace plk {

enum class ScreenMatchMode {
  Expand,              // the whole reference rectangle always fits; the canvas grows the other way
  Shrink,              // the reference rectangle always covers the screen
  MatchWidthOrHeight,  // blend of fitting the width (0) and the height (1), by `matchWidthOrHeight`
};

// The root of a UI tree. It scales the reference resolution to the screen and places its object
// so that world space under it is screen pixels (origin bottom-left, y up). Its RectTransform is
// the screen in canvas units. Canvases draw in `sortingOrder`, then in the order they first woke.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;
  int sortingOrder = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Places the canvas for the current screen size and re-bases its tree.
  void Layout();
  float scaleFactor() const;  // screen pixels per canvas unit
  Vec2 size() const;          // the screen in canvas units
  // Canvas units measured from the screen's bottom-left corner.
  Vec2 ScreenToCanvas(Vec2 screenPx) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  RectTransform& rectTransform() const { return RectTransform::Of(gameObject()); }

  // Active root canvases in draw order (a canvas under another canvas belongs to that one's tree).
  static std::vector<Canvas*> Active();
  static void LayoutAll();

 private:
  uint64_t order_ = 0;
  // What the last layout saw: nothing to re-base while these hold.
  uint64_t laidOutVersion_ = 0;
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
  float laidOutScale_ = 0;
};

}  // namespace plk
