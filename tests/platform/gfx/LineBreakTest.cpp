/*
 * Pins down where text breaks into lines when Latin, Japanese, Chinese and Korean are wrapped to a
 * width. WrapAt measures each character as one unit, and Joined turns the resulting lines into one
 * UTF-8 string, so an expected value reads as the lines with bars between them. Allowed is also
 * asked directly about single pairs of characters. The last test swaps the fixed measure for one
 * that depends on the character.
 */
#include <gtest/gtest.h>

#include "platform/gfx/LineBreak.h"

using plk::gfx::LineBreak::Allowed;
using plk::gfx::LineBreak::Wrap;

namespace {

// Every character one unit wide, so a width of N holds N characters.
std::vector<std::u32string> WrapAt(std::u32string_view text, float width) {
  return Wrap(text, width, [](char32_t) { return 1.0f; });
}

// Readable failures: the lines joined with "|", as UTF-8.
std::string Joined(const std::vector<std::u32string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '|';
    for (char32_t c : lines[i]) {
      if (c < 0x80) {
        out += char(c);
      } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        // Three bytes cover the CJK text used here: 日 is U+65E5 and comes out as E6 97 A5.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
      } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
      }
    }
  }
  return out;
}

}  // namespace

TEST(LineBreak, WrapsEachScriptByItsOwnRules) {
  struct Case {
    const char* label;
    std::u32string text;
    float width;
    const char* lines;
  };
  // In the 。 case three characters fit, but a break after う would start the next line with 。, so う
  // moves down with it and the first line keeps only two.
  const Case cases[] = {
      {"no width: only at newlines", U"tap to play\nnow", 0, "tap to play|now"},
      {"Latin at spaces, the space dropped", U"tap to play", 7, "tap to|play"},
      {"runs of spaces dropped at the break", U"tap   to", 5, "tap|to"},
      {"a trailing space does not wrap", U"abc ", 3, "abc "},
      {"a long Latin word overflows whole", U"remarkable gold", 6, "remarkable|gold"},
      {"Japanese between any two characters", U"日本語の文章です", 3, "日本語|の文章|です"},
      {"Chinese too", U"每个门本关都计两次", 4, "每个门本|关都计两|次"},
      {"no line starts with 。 or 、", U"あいう。えお", 3, "あい|う。え|お"},
      {"no line starts with ー", U"あデータ", 2, "あ|デー|タ"},
      {"no line starts with small kana", U"あキャラ", 2, "あ|キャ|ラ"},
      {"no line starts with a closing bracket", U"はい「ゲーム」です", 6, "はい「ゲー|ム」です"},
      {"no line ends with an opening bracket", U"あいう「えお」", 4, "あいう|「えお」"},
      {"full-width ！ and ？ stay on their line", U"遊ぼう！今すぐ？", 3, "遊ぼ|う！今|すぐ？"},
      {"Latin next to CJK may break", U"Plinkraは広告", 7, "Plinkra|は広告"},
      {"Korean at spaces", U"모든 게이트가 두 배", 6, "모든|게이트가 두|배"},
      {"a Korean word wider than the line breaks inside", U"게이트가게이트", 4, "게이트가|게이트"},
      {"a newline keeps its place in CJK", U"日本\n語です", 3, "日本|語です"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Joined(WrapAt(c.text, c.width)), c.lines);
  }
}

TEST(LineBreak, KinsokuWinsOverTheWidthOnlyWhereABreakRemains) {
  // With nowhere allowed, a CJK run still breaks rather than run off the card.
  EXPECT_EQ(Joined(WrapAt(U"「「「「", 2)), "「「|「「");
  // The pair is the last character of one line and the first of the next, so the order of the
  // arguments matters: a space allows a break after it but not before it.
  EXPECT_FALSE(Allowed(U'あ', U'。'));
  EXPECT_FALSE(Allowed(U'「', U'あ'));
  EXPECT_FALSE(Allowed(U'a', U'b'));
  EXPECT_TRUE(Allowed(U' ', U'b'));
  EXPECT_FALSE(Allowed(U'a', U' '));
  EXPECT_TRUE(Allowed(U'漢', U'字'));
  EXPECT_FALSE(Allowed(U'한', U'국')) << "Korean keeps its words whole";
}

TEST(LineBreak, WidthsComeFromTheAdvances) {
  // Wide ideographs and narrow Latin letters: the line holds what fits by width, not by count.
  auto advance = [](char32_t c) { return c < 0x80 ? 0.5f : 1.0f; };
  // Four letters take 2 units and 漢 the third, so the first line holds five characters; the other
  // three fill the second exactly.
  std::vector<std::u32string> lines = Wrap(U"abcd漢字かな", 3, advance);
  EXPECT_EQ(Joined(lines), "abcd漢|字かな");
}
