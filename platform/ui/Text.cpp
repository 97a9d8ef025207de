/*
 * Works out the size a text is drawn at and hands it to the draw list as a text run. Emit leaves
 * out text that can't be seen and takes its font size from FittedSize, which tries sizes through
 * MeasureAt until one fits the box. The result is kept in fit_, so drawing an unchanged text each
 * frame costs a comparison and no measuring.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/ui/TextMeasure.h"

namespace plk {

Vec2 Text::preferredSize() const { return MeasureAt(fontSize, 0); }

Vec2 Text::MeasureAt(float size, float boxWidth) const {
  TextMeasureRequest r{&text, &font.file, size, characterSpacing, lineSpacing, font.faceIndex};
  r.wrapWidth = wordWrap ? boxWidth : 0;
  return TextMeasure::Measure(r);
}

float Text::FittedSize() const {
  const Vec2 box = rectTransform().size();
  Fit& f = fit_;
  if (f.text == text && f.font == font.file && f.faceIndex == font.faceIndex && f.fontSize == fontSize &&
      f.minFontSize == minFontSize && f.characterSpacing == characterSpacing && f.lineSpacing == lineSpacing &&
      f.box == box && f.wordWrap == wordWrap && f.shrinkToFit == shrinkToFit)
    return f.size;
  // The last value seeds size with fontSize, so the early exits below return the full size.
  f = {text, font.file, font.faceIndex, fontSize, minFontSize, characterSpacing, lineSpacing, box, wordWrap,
       shrinkToFit, fontSize};
  // A box with no area is a point the text is centred on, not a room to fit.
  if (!shrinkToFit || text.empty() || box.x <= 0 || box.y <= 0 || fontSize <= minFontSize) return f.size;
  auto fits = [&](float size) {
    const Vec2 need = MeasureAt(size, box.x);
    return need.x <= box.x && need.y <= box.y;
  };
  if (fits(fontSize)) return f.size;
  // Largest size that fits, to a tenth of a unit: wrapping makes the need step, not scale.
  float lo = minFontSize, hi = fontSize;
  // Nothing below minFontSize is tried; such a text overflows its box.
  if (!fits(lo)) return f.size = lo;
  // lo fits and hi does not at every step, so lo is the answer. From 16 to 36 the gap of 20 falls
  // under 0.1 after eight halvings.
  while (hi - lo > 0.1f) {
    const float mid = (lo + hi) * 0.5f;
    (fits(mid) ? lo : hi) = mid;
  }
  return f.size = lo;
}

Vec2 Text::FittedExtent() const { return MeasureAt(FittedSize(), rectTransform().size().x); }

void Text::Emit(const UiDrawContext& ctx) const {
  // A fully transparent fill is still drawn when its outline shows.
  if (text.empty() || (color.a <= 0 && (outlineWidth <= 0 || outlineColor.a <= 0))) return;
  Vec2 corners[4], sizePx;
  DrawCorners(ctx, corners, &sizePx);
  if (ctx.Culled(corners)) return;
  float ppu = PixelsPerUnit(sizePx);
  if (ppu <= 0) return;

  UiTextRun& t = ctx.list->AddText();
  std::copy(corners, corners + 4, t.corners);
  t.size = sizePx;
  t.text = text;
  t.font = font.file;
  t.fontFaceIndex = font.faceIndex;
  // Only the font size needs converting to pixels; the spacings are relative to the em.
  t.fontSize = FittedSize() * ppu;
  t.color = color;
  t.outlineColor = outlineColor;
  t.outlineWidth = outlineWidth;
  t.characterSpacing = characterSpacing;
  t.lineSpacing = lineSpacing;
  t.alignment = alignment;
  t.wordWrap = wordWrap;
  t.clip = ctx.clip;
}

}  // namespace plk
