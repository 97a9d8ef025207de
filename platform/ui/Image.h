#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace plk {

// A filled rectangle, shape, sprite or icon, tinted by `color`, optionally cut by a fill amount.
// A UICornersGradient on the same object adds its corner tint.
class Image : public Graphic {
 public:
  UiShape shape = UiShape::Rect;
  float cornerRadius = 0;  // canvas units, RoundedRect only
  std::string sprite;      // a texture name; set it and the shape becomes Sprite
  std::string icon;        // a built-in icon name; set it and the shape becomes Icon
  UiFillMethod fillMethod = UiFillMethod::None;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;

  void Emit(const UiDrawContext& ctx) const override;
};

}  // namespace plk
