/*
 * Estimates text size from the number of lines and the code points in the longest one, ignoring
 * wrapping and real glyph widths.
 */
#include "platform/ui/TextMeasure.h"

#include <algorithm>

namespace plk {

Vec2 TextMeasure::Estimate(const TextMeasureRequest& r) {
  if (!r.text || r.text->empty()) return {0, 0};
  const float em = r.fontSize;
  const float advance = em * (0.55f + r.characterSpacing / 100.0f);
  int lines = 1, chars = 0, widest = 0;
  for (unsigned char ch : *r.text) {
    if (ch == '\n') {
      widest = std::max(widest, chars);
      chars = 0;
      ++lines;
    } else if ((ch & 0xC0) != 0x80) {  // count code points, not continuation bytes
      ++chars;
    }
  }
  widest = std::max(widest, chars);
  float lineHeight = em * (1.2f + r.lineSpacing / 100.0f);
  // Character spacing below -55 makes the advance negative, hence the floor at 0.
  return {std::max(0.0f, advance * widest), lineHeight * lines};
}

}  // namespace plk
