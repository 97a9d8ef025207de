#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace plk::gfx {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 48;  // line height from ascender to descender, in the caller's units
  Color color{1, 1, 1, 1};
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // as a fraction of `size`; up to about 0.15
  float charSpacing = 0;   // extra advance per character, in hundredths of `size`
  float lineSpacing = 0;   // extra distance between lines, in hundredths of `size`
  TextAlign align = TextAlign::Center;
  TextVAlign valign = TextVAlign::Middle;
  float wrapWidth = 0;     // break lines wider than this (0: only at "\n")
};

// One laid-out glyph: a rectangle in text space (origin at the block's top-left, y down, units of
// the style's size) and its place in the atlas (0..1).
struct GlyphQuad {
  Vec2 p0, p1;
  Vec2 uv0, uv1;
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;
  Vec2 size;  // width of the widest line, height of all lines
};

// A TrueType/OpenType face (and fallbacks for scripts it lacks) rendered into one shared atlas of
// signed-distance glyphs, so text stays sharp at any scale. Glyphs are made the first time a text
// uses them; the atlas version changes whenever pixels change. A full atlas starts afresh, so
// switching between CJK string tables never runs out of room.
class Font {
 public:
  // Null (and one log line) when the file is missing or not a font; faceIndex picks a face in a
  // .ttc collection.
  static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0);
  ~Font();
  // Used for characters the faces before it do not have.
  bool AddFallback(const std::string& path, int faceIndex = 0);

  TextLayout Layout(std::string_view utf8, const TextStyle& style);
  Vec2 Measure(std::string_view utf8, const TextStyle& style);
  bool HasGlyph(uint32_t codepoint) const;

  static constexpr int kAtlasSize = 2048;
  static constexpr int kBaseSize = 48;   // pixels of line height the glyphs are rendered at
  static constexpr int kSpread = 8;      // distance range in atlas pixels on each side of the edge
  const uint8_t* AtlasPixels() const { return atlas_.data(); }
  uint32_t AtlasVersion() const { return version_; }
  std::string Path() const { return path_; }
  // Unique for the life of the process, so a renderer can tell fonts apart even at a reused address.
  uint64_t Uid() const { return uid_; }

 private:
  struct Face;
  struct Glyph {
    int face = -1;
    int index = 0;
    float advance = 0;             // base pixels
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline, base pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool hasBitmap = false;
  };
  Font() = default;
  const Glyph& GetGlyph(uint32_t cp, bool withBitmap);
  bool Pack(int w, int h, int& x, int& y);
  void ResetAtlas();
  TextLayout LayoutOnce(std::string_view utf8, const TextStyle& style);
  float Kerning(const Glyph& a, const Glyph& b) const;

  std::string path_;
  uint64_t uid_ = 0;
  std::vector<std::unique_ptr<Face>> faces_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<uint8_t> atlas_;
  uint32_t version_ = 1;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  uint32_t resets_ = 0;  // times the atlas filled up and started again
  float ascent_ = 0, lineGap_ = 0;  // base pixels, of the first face
};

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace plk::gfx
