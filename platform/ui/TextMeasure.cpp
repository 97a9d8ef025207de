/*
 * Estimates the size of laid-out text without a font, giving each character the same width and
 * counting the lines that wrapping leaves.
 */
#include "platform/ui/TextMeasure.h"

#include <algorithm>

#include "platform/gfx/Font.h"
#include "platform/gfx/LineBreak.h"

namespace plk {

Vec2 TextMeasure::Estimate(const TextMeasureRequest& r) {
  if (!r.text || r.text->empty() || r.fontSize <= 0) return {0, 0};
  const float em = r.fontSize;
  const float advance = 0.55f + r.characterSpacing / 100.0f;  // em
  std::u32string codepoints;
  for (size_t i = 0; i < r.text->size();) codepoints.push_back(gfx::NextCodepoint(*r.text, i));
  // Wrapping runs in ems, since the advance is in ems.
  const std::vector<std::u32string> lines =
      gfx::LineBreak::Wrap(codepoints, r.wrapWidth > 0 ? r.wrapWidth / em : 0, [advance](char32_t) { return advance; });
  size_t widest = 0;
  for (const std::u32string& l : lines) widest = std::max(widest, l.size());
  const float lineHeight = em * (1.2f + r.lineSpacing / 100.0f);
  const size_t count = std::max<size_t>(lines.size(), 1);
  // Two lines at size 36 without spacing are 43.2 + 36 = 79.2 high. Character spacing below -55
  // would make the width negative, hence the floor at 0.
  return {std::max(0.0f, advance * em * static_cast<float>(widest)), lineHeight * static_cast<float>(count - 1) + em};
}

}  // namespace plk
