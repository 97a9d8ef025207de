#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {

namespace gfx { class Font; }

// World-space text at its object's pose: gate labels ("2x"), lock counters, "+1", praise words.
// The text faces -z of its object (readable from a camera looking along +z) unless faceCamera.
class TextMesh : public Component {
 public:
  TextMesh() = default;
  explicit TextMesh(std::string t, float height = 0.1f) : text(std::move(t)), characterSize(height) {}

  std::string text;
  float characterSize = 0.1f;  // line height in world units, before the object's scale
  Color color{1, 1, 1, 1};
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;      // fraction of the height
  float characterSpacing = 0;  // hundredths of the height
  bool faceCamera = false;
  bool onTop = true;           // drawn over the geometry in front of it
  // Null uses the RenderSystem's default font.
  gfx::Font* font = nullptr;
};

}  // namespace plk
