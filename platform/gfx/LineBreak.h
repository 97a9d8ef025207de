#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plk::gfx {

// Where a wrapped line may end. Latin, Cyrillic and Korean text breaks after spaces; Chinese and
// Japanese text may break between any two characters, except before closing punctuation and
// small kana (、。」）！？ ゃ ー) and after opening punctuation (「（), the short form of kinsoku.
namespace LineBreak {

// A break may go between `before` and `after`, which stand next to each other.
bool Allowed(char32_t before, char32_t after);

// Splits text into lines at every "\n" and, with maxWidth > 0, greedily at the last allowed
// break before a line grows wider than maxWidth; spaces at a wrapped break are dropped. A run
// with no allowed break (a long word) overflows, except in CJK or Korean text, which then breaks
// between two of its characters. `advance` gives a character's width in maxWidth's units.
std::vector<std::u32string> Wrap(std::u32string_view text, float maxWidth,
                                 const std::function<float(char32_t)>& advance);

}  // namespace LineBreak
}  // namespace plk::gfx
