#pragma once
#include <string>

#include "platform/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UICornersGradient.h"

namespace plk {

// A filled rectangle, shape, sprite or icon, tinted by `color`, optionally cut by a fill amount.
// A UICornersGradient on the same object adds its corner tint.
class Image : public Graphic {
 public:
  UiShape shape = UiShape::Rect;
  float cornerRadius = 0;  // canvas units, RoundedRect only
  std::string sprite;      // a texture name; set it and the shape becomes Sprite
  // A built-in icon; set it and the shape becomes Icon. The renderer's set: "coin", "key", "chest",
  // "present", "gear", "soundOn", "soundOff", "vibration", "removeAds", "video", "handPointer".
  std::string icon;
  // An icon keeps its own colours under an opaque white `color`; set this to tint it all the same.
  bool tintIcon = false;
  UiFillMethod fillMethod = UiFillMethod::None;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;

  void Emit(const UiDrawContext& ctx) const override;

 private:
  const UICornersGradient* Gradient() const;
  mutable Handle<UICornersGradient> gradient_;  // looked up again when the object's components change
  mutable size_t gradientLookupCount_ = static_cast<size_t>(-1);
};

}  // namespace plk
