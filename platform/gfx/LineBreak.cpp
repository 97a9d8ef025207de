#include "platform/gfx/LineBreak.h"

#include <algorithm>

namespace plk::gfx::LineBreak {
namespace {

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Han, kana, bopomofo, CJK symbols and the full-width forms: text set without spaces.
bool IsCjk(char32_t c) {
  return In(c, 0x2E80, 0x312F) || In(c, 0x31A0, 0x33FF) || In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) ||
         In(c, 0xF900, 0xFAFF) || In(c, 0xFE30, 0xFE4F) || In(c, 0xFF00, 0xFFEF) || In(c, 0x20000, 0x3FFFF);
}

// Hangul syllables and jamo: Korean puts spaces between words and breaks there.
bool IsHangul(char32_t c) {
  return In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) || In(c, 0xAC00, 0xD7FF);
}

// Never starts a line: closing brackets and marks, small kana, the prolonged sound mark.
bool IsClosing(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．・：；？！ー〜…‥々ゝゞヽヾ゛゜"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
      U"」』）］｝〕〉》】〙〗〟’”｣､｡"
      U"！），．：；？］｝"
      U")]},.!?:;%";
  return kClosing.find(c) != std::u32string_view::npos || In(c, 0x31F0, 0x31FF);
}

// Never ends a line: opening brackets.
bool IsOpening(char32_t c) {
  static constexpr std::u32string_view kOpening = U"「『（［｛〔〈《【〘〖〝‘“｢([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

bool IsSpace(char32_t c) { return c == U' '; }

// Last allowed break inside a line (its index, the first character of the next line), or 0.
size_t LastBreak(const std::u32string& line) {
  for (size_t i = line.size(); i-- > 1;)
    if (Allowed(line[i - 1], line[i])) return i;
  return 0;
}

}  // namespace

bool Allowed(char32_t before, char32_t after) {
  if (IsSpace(after) || IsOpening(before) || IsClosing(after)) return false;
  if (IsSpace(before)) return true;
  return IsCjk(before) || IsCjk(after);
}

std::vector<std::u32string> Wrap(std::u32string_view text, float maxWidth,
                                 const std::function<float(char32_t)>& advance) {
  std::vector<std::u32string> lines(1);
  float width = 0;       // of the current line, trailing spaces included
  size_t lastBreak = 0;  // index in the current line where it may break; 0 for none
  for (char32_t c : text) {
    std::u32string& line = lines.back();
    if (c == U'\n') {
      lines.emplace_back();
      width = 0;
      lastBreak = 0;
      continue;
    }
    if (!line.empty() && Allowed(line.back(), c)) lastBreak = line.size();
    line.push_back(c);
    width += advance(c);
    // A space that overflows is dropped at the break anyway.
    if (maxWidth <= 0 || line.size() < 2 || IsSpace(c) || width <= maxWidth) continue;
    size_t at = lastBreak;
    const char32_t prev = line[line.size() - 2];
    if (at == 0 && (IsCjk(prev) || IsHangul(prev)) && (IsCjk(c) || IsHangul(c))) at = line.size() - 1;
    if (at == 0) continue;
    std::u32string rest = line.substr(at);
    line.resize(at);
    while (!line.empty() && IsSpace(line.back())) line.pop_back();
    width = 0;
    for (char32_t r : rest) width += advance(r);
    lastBreak = LastBreak(rest);
    lines.push_back(std::move(rest));
  }
  return lines;
}

}  // namespace plk::gfx::LineBreak
