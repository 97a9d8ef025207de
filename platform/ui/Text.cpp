/*
 * Copies a label's settings into one text run on the draw list, or into a measuring request when
 * its preferred size is asked for.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/ui/TextMeasure.h"

namespace plk {

Vec2 Text::preferredSize() const {
  TextMeasureRequest r{&text, &font.file, fontSize, characterSpacing, lineSpacing, font.faceIndex};
  return TextMeasure::Measure(r);
}

void Text::Emit(const UiDrawContext& ctx) const {
  // A transparent fill still draws while its outline is visible.
  if (text.empty() || (color.a <= 0 && (outlineWidth <= 0 || outlineColor.a <= 0))) return;
  Vec2 corners[4], sizePx;
  DrawCorners(ctx, corners, &sizePx);
  if (ctx.Culled(corners)) return;
  float ppu = PixelsPerUnit(sizePx);
  if (ppu <= 0) return;

  // The reference points into a vector, so it must not be used after another AddText.
  UiTextRun& t = ctx.list->AddText();
  std::copy(corners, corners + 4, t.corners);
  t.size = sizePx;
  t.text = text;
  t.font = font.file;
  t.fontFaceIndex = font.faceIndex;
  // Only the font size needs scaling, since outline and spacings are relative to the em.
  t.fontSize = fontSize * ppu;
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
