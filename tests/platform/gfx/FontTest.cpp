/*
 * Checks font loading, UTF-8 decoding, text measurement and layout, and the glyph atlas, using
 * fonts installed on the system. Tests that need a font are skipped where it is missing. Layout
 * renders glyphs into the atlas the first time they are needed, so it changes the font's state:
 * the atlas tests depend on the order of their Layout calls, and each test loads its own font to
 * start clean.
 */
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/gfx/Font.h"

using namespace plk;
using namespace plk::gfx;

namespace {

constexpr const char* kLatin = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Load(kLatin);
    // A skip in SetUp keeps the test body from running, so the tests can use font without a null
    // check.
    if (!font) GTEST_SKIP() << "the Latin font is not installed";
  }
  std::unique_ptr<Font> font;
};

}  // namespace

TEST(FontLoad, AMissingOrBrokenFileGivesNoFontAndOneLogLine) {
  Log::Reset();
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
  EXPECT_TRUE(Log::Contains("/nonexistent/font.ttf"));
  // A file that exists and can be read but holds no font, unlike the missing path above.
  EXPECT_EQ(Font::Load(std::string(PLINKRA_SOURCE_DIR) + "/CMakeLists.txt"), nullptr);
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
  struct Case { const char* label; std::string text; std::vector<uint32_t> expected; };
  const Case cases[] = {
      {"ascii", "Ab", {'A', 'b'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE6\x97\xA5", {0x65E5}},
      {"four bytes", "\xF0\x9F\x8E\x89", {0x1F389}},
      {"stray continuation", "\x80z", {0xFFFD, 'z'}},
      {"cut short", "\xE6\x97", {0xFFFD, 0xFFFD}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<uint32_t> got;
    // NextCodepoint moves i forward itself. It must advance on malformed bytes as well, or this
    // loop would not end; the sequence cut short gives one replacement for each of its two bytes.
    for (size_t i = 0; i < c.text.size();) got.push_back(NextCodepoint(c.text, i));
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(FontTest, MeasurementFollowsSizeSpacingLinesAndWrapping) {
  TextStyle s;
  s.size = 48;
  Vec2 narrow = font->Measure("iii", s), wide = font->Measure("WWW", s);
  EXPECT_GT(wide.x, narrow.x);
  EXPECT_NEAR(narrow.y, 48, 0.01f);

  TextStyle big = s;
  big.size = 96;
  EXPECT_NEAR(font->Measure("Plinkra", big).x, 2 * font->Measure("Plinkra", s).x, 0.5f);

  TextStyle spaced = s;
  spaced.charSpacing = 10;  // a tenth of the size between each pair of characters
  // Four characters have three gaps of 48 * 10 / 100 = 4.8 each, so nothing is added after the
  // last one.
  EXPECT_NEAR(font->Measure("abcd", spaced).x - font->Measure("abcd", s).x, 3 * 4.8f, 0.01f);

  Vec2 two = font->Measure("one\ntwo", s);
  TextStyle airy = s;
  airy.lineSpacing = 50;
  EXPECT_GT(two.y, 2 * 48 - 0.01f);
  // Line spacing is in hundredths of the size too: 50 adds 24 at 48, once for the single line
  // break.
  EXPECT_NEAR(font->Measure("one\ntwo", airy).y - two.y, 24, 0.01f);

  TextStyle wrapped = s;
  wrapped.wrapWidth = 200;
  Vec2 w = font->Measure("tap to play and tilt the stage", wrapped);
  EXPECT_LE(w.x, 200);
  EXPECT_GE(w.y, 3 * 48);
}

TEST_F(FontTest, AlignmentPlacesShorterLines) {
  TextStyle s;
  // Lays out the same two lines for each alignment. The long first line sets the width, so only
  // the short one has room to move.
  auto firstGlyphX = [&](TextAlign a) {
    s.align = a;
    TextLayout l = font->Layout("WWWWWW\ni", s);
    return l.glyphs.back().p0.x;  // the "i" of the short second line
  };
  float left = firstGlyphX(TextAlign::Left), centre = firstGlyphX(TextAlign::Center), right = firstGlyphX(TextAlign::Right);
  EXPECT_LT(left, centre);
  EXPECT_LT(centre, right);
}

TEST_F(FontTest, ChineseJapaneseAndKoreanComeFromTheFallbackOnDemand) {
  const char* text = "\xE6\x97\xA5\xE6\x9C\xAC \xED\x95\x9C";  // 日本 한
  EXPECT_FALSE(font->HasGlyph(0x65E5));
  if (!font->AddFallback(kCjk)) GTEST_SKIP() << "the CJK font is not installed";
  EXPECT_TRUE(font->HasGlyph(0x65E5));
  uint32_t before = font->AtlasVersion();
  TextLayout l = font->Layout(text, TextStyle{});
  // Four characters but three quads, as the space has nothing to draw.
  EXPECT_EQ(l.glyphs.size(), 3u);
  EXPECT_GT(font->AtlasVersion(), before) << "new glyphs were rendered into the atlas";
  uint32_t after = font->AtlasVersion();
  font->Layout(text, TextStyle{});
  EXPECT_EQ(font->AtlasVersion(), after) << "glyphs are made once";
  // Each glyph's distance field has real strokes: a fair share of its texels lie inside.
  for (const GlyphQuad& g : l.glyphs) {
    ASSERT_GT(g.uv1.x, g.uv0.x);
    // Texture coordinates are fractions of the atlas, so multiplying by its size gives the glyph's
    // texel box.
    int x0 = int(g.uv0.x * Font::kAtlasSize), x1 = int(g.uv1.x * Font::kAtlasSize);
    int y0 = int(g.uv0.y * Font::kAtlasSize), y1 = int(g.uv1.y * Font::kAtlasSize);
    int inside = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) inside += font->AtlasPixels()[size_t(y) * Font::kAtlasSize + size_t(x)] > 128;
    EXPECT_GT(inside, (x1 - x0) * (y1 - y0) / 10);
  }
}

TEST_F(FontTest, AFullAtlasStartsAfreshAndTextStillLaysOutWhole) {
  if (!font->AddFallback(kCjk)) GTEST_SKIP() << "the CJK font is not installed";
  Log::Reset();
  // More distinct ideographs than one atlas holds, a line at a time.
  for (uint32_t base = 0x4E00; base < 0x4E00 + 2000; base += 50) {
    std::string line;
    for (uint32_t cp = base; cp < base + 50; ++cp) {
      // Encodes the code point as three UTF-8 bytes, which fits this whole range: 0x4E00 becomes
      // E4 B8 80.
      line += char(0xE0 | (cp >> 12));
      line += char(0x80 | ((cp >> 6) & 0x3F));
      line += char(0x80 | (cp & 0x3F));
    }
    font->Layout(line, TextStyle{});
  }
  EXPECT_TRUE(Log::Contains("starting it afresh"));
  TextLayout l = font->Layout("\xE6\x97\xA5\xE6\x9C\xAC Plinkra", TextStyle{});
  // Two ideographs and seven letters; the space makes no quad. Glyphs lost in the restart must be
  // rendered again for this to hold.
  EXPECT_EQ(l.glyphs.size(), 9u) << "every character of a new text has its pixels";
}

TEST_F(FontTest, JapaneseWithoutSpacesWrapsInsideTheBoxAndNeverStartsALineWithAFullStop) {
  if (!font->AddFallback(kCjk)) GTEST_SKIP() << "the CJK font is not installed";
  TextStyle s;
  s.size = 48;
  s.align = TextAlign::Left;
  // The extra half leaves room for rounding, so five characters fit on a line and six do not.
  s.wrapWidth = font->Measure("\xE9\x81\xB8", s).x * 5.5f;  // five and a half ideographs
  // "選択内容は設定からいつでも変更。": 16 characters, so the full stop would open the fourth line.
  const char* text = "\xE9\x81\xB8\xE6\x8A\x9E\xE5\x86\x85\xE5\xAE\xB9\xE3\x81\xAF\xE8\xA8\xAD\xE5\xAE\x9A\xE3\x81\x8B"
                     "\xE3\x82\x89\xE3\x81\x84\xE3\x81\xA4\xE3\x81\xA7\xE3\x82\x82\xE5\xA4\x89\xE6\x9B\xB4\xE3\x80\x82";
  TextLayout l = font->Layout(text, s);
  EXPECT_LE(l.size.x, s.wrapWidth);
  EXPECT_GE(l.size.y, 4 * 48) << "five a line, the fourth taking 更 along with 。";
  // The full stop sits on the same line as the character before it.
  ASSERT_GE(l.glyphs.size(), 2u);
  const GlyphQuad& stop = l.glyphs.back();
  const GlyphQuad& before = l.glyphs[l.glyphs.size() - 2];
  // Compares the vertical centres, since the two quads may differ in height. Lines are at least 48
  // apart, so a difference under 20 means the same line.
  EXPECT_NEAR((stop.p0.y + stop.p1.y) / 2, (before.p0.y + before.p1.y) / 2, 20);
}
