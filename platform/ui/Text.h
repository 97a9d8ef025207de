#pragma once
#include <string>

#include "platform/TextTarget.h"
#include "platform/ui/Graphic.h"

namespace plk {

// A block of text drawn by the renderer's distance-field glyphs inside the object's rectangle.
// Sizes are canvas units; spacings are hundredths of an em, as the designer sets them.
class Text : public Graphic, public TextTarget {
 public:
  // Labels let the pointer through unless asked: a score over the play area must not eat touches.
  Text() { raycastTarget = false; }

  std::string text;
  FontFace font;  // an empty file is the renderer's default face
  float fontSize = 36;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;  // fraction of the em, 0..1
  float characterSpacing = 0;
  float lineSpacing = 0;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wordWrap = true;

  // The operations the localiser drives.
  void SetText(const std::string& t) override { text = t; }
  void SetFont(const FontFace& f) override { font = f; }
  void SetFont(const std::string& path) { font = {path, 0}; }
  float CharacterSpacing() const override { return characterSpacing; }
  float LineSpacing() const override { return lineSpacing; }
  void SetCharacterSpacing(float s) override { characterSpacing = s; }
  void SetLineSpacing(float s) override { lineSpacing = s; }

  // Width and height the text needs, in canvas units, by the installed measurement.
  Vec2 preferredSize() const;

  void Emit(const UiDrawContext& ctx) const override;
};

}  // namespace plk
