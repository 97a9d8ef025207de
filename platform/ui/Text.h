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
  // A text that does not fit its box at fontSize is drawn at the largest size that does, down to
  // minFontSize (canvas units), so every language keeps to the box its screen gives it.
  bool shrinkToFit = true;
  float minFontSize = 16;

  // The operations the localiser drives.
  void SetText(const std::string& t) override { text = t; }
  void SetFont(const FontFace& f) override { font = f; }
  void SetFont(const std::string& path) { font = {path, 0}; }
  float CharacterSpacing() const override { return characterSpacing; }
  float LineSpacing() const override { return lineSpacing; }
  void SetCharacterSpacing(float s) override { characterSpacing = s; }
  void SetLineSpacing(float s) override { lineSpacing = s; }
  float CaptionSize() const override { return wordWrap ? 0 : fontSize; }
  void SetCaptionSize(float s) override {
    if (!wordWrap) fontSize = s;
  }

  // Width and height the text needs on one line per paragraph, in canvas units, by the installed
  // measurement.
  Vec2 preferredSize() const;
  // The size the text is drawn at: fontSize, or less where that would overflow the box.
  float FittedSize() const;
  // Width and height the text takes at FittedSize, wrapped as it is drawn.
  Vec2 FittedExtent() const;

  void Emit(const UiDrawContext& ctx) const override;

 private:
  Vec2 MeasureAt(float size, float boxWidth) const;
  // The last fit, kept until the text, its face, its size or its box changes.
  struct Fit {
    std::string text, font;
    int faceIndex = 0;
    float fontSize = -1, minFontSize = 0, characterSpacing = 0, lineSpacing = 0;
    Vec2 box;
    bool wordWrap = false, shrinkToFit = false;
    float size = 0;
  };
  mutable Fit fit_;
};

}  // namespace plk
