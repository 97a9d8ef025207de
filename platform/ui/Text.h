#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace plk {

// A block of text drawn by the renderer's distance-field glyphs inside the object's rectangle.
// Sizes are canvas units; spacings are hundredths of an em, as the designer sets them.
class Text : public Graphic {
 public:
  std::string text;
  std::string font;  // font file path; empty is the renderer's default face
  float fontSize = 36;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;  // fraction of the em, 0..1
  float characterSpacing = 0;
  float lineSpacing = 0;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wordWrap = true;

  // The operations the localiser drives.
  void SetText(const std::string& t) { text = t; }
  void SetFont(const std::string& path) { font = path; }
  void SetCharacterSpacing(float s) { characterSpacing = s; }
  void SetLineSpacing(float s) { lineSpacing = s; }
  const std::string& GetText() const { return text; }
  float GetCharacterSpacing() const { return characterSpacing; }
  float GetLineSpacing() const { return lineSpacing; }

  // Width and height the text needs, in canvas units, by the installed measurement.
  Vec2 preferredSize() const;

  void Emit(const UiDrawContext& ctx) const override;
};

}  // namespace plk
