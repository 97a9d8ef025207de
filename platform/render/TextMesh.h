#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TextTarget.h"

namespace plk {

namespace gfx { class Font; }

// World-space text at its object's pose: gate labels ("2x"), lock counters, "+1", praise words.
// The text faces -z of its object (readable from a camera looking along +z) unless faceCamera.
// The string service drives it as it drives a UI text: its words, the language's face, spacing.
class TextMesh : public Component, public TextTarget {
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
  // World texts draw in ascending order, in scene order within one: a cloud of small texts at -1
  // stays under the labels that the player reads.
  int sortingOrder = 0;
  // Null draws in `face`; an empty face is the RenderSystem's default font.
  gfx::Font* font = nullptr;
  FontFace face;

  void SetText(const std::string& t) override { text = t; }
  void SetFont(const FontFace& f) override { face = f; }
  float CharacterSpacing() const override { return characterSpacing; }
  float LineSpacing() const override { return 0; }  // one line
  void SetCharacterSpacing(float spacing) override { characterSpacing = spacing; }
  void SetLineSpacing(float) override {}
};

}  // namespace plk
