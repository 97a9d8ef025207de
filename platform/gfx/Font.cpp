/*
 * Turns UTF-8 text into textured quads. Load opens the main face through AddFallback, and further
 * fallbacks join the same faces_ list. LayoutOnce decodes and wraps the text and asks GetGlyph for
 * each character; GetGlyph renders a new one with FreeType, makes a distance field of it and packs
 * that into the shared atlas_. When the atlas is full ResetAtlas empties it, so Layout checks
 * resets_ and runs again. version_ rises whenever atlas pixels change, and quads laid out before a
 * reset no longer point at their glyphs.
 */
#include "platform/gfx/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/gfx/LineBreak.h"

namespace plk::gfx {

// Metrics and character maps come from stb_truetype; coverage bitmaps from FreeType, whose
// rasteriser also handles the cubic outlines of OpenType/CFF faces such as Noto CJK.
struct Font::Face {
  // Both info and ft read from this buffer, so it must stay put for as long as they are used. The
  // destructor body runs before members go, which closes ft while the bytes still exist.
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  float scale = 1;  // font units to base pixels
  FT_Face ft = nullptr;
  ~Face() {
    if (ft) FT_Done_Face(ft);
  }
};

// Decodes the character at i, which must be below s.size(), and moves i on by at least one byte,
// so a loop over any input ends. Malformed bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + size_t(extra) > s.size()) return 0xFFFD;
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits. E2 82 AC gives 2, then 0x82, then
  // 0x20AC.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    unsigned char n = byte(i);
    if ((n & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (n & 0x3F);
    ++i;
  }
  return cp;
}

namespace {

FT_Library FreeType() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
    return l;
  }();
  return lib;
}

// Squared Euclidean distance transform along one row or column (Felzenszwalb and Huttenlocher).
void Edt1d(float* grid, int offset, int stride, int n, float* f, int* v, float* z) {
  const float inf = 1e20f;
  v[0] = 0;
  z[0] = -inf;
  z[1] = inf;
  f[0] = grid[offset];
  // Builds the lower envelope of one parabola per cell: v holds the cells whose parabolas count, z
  // where each takes over. s is where two cross; equal heights at 0 and 4 meet at 2. A parabola
  // that the new one hides completely is dropped.
  for (int q = 1, k = 0; q < n; ++q) {
    f[q] = grid[offset + q * stride];
    float s;
    do {
      int r = v[k];
      s = (f[q] - f[r] + float(q * q - r * r)) / float(q - r) / 2;
    } while (s <= z[k] && --k > -1);
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = inf;
  }
  for (int q = 0, k = 0; q < n; ++q) {
    while (z[k + 1] < float(q)) ++k;
    int r = v[k];
    grid[offset + q * stride] = f[r] + float((q - r) * (q - r));
  }
}

// Columns first, then rows over the column results: the squared offsets add up to the full
// two-dimensional distance. z needs one entry more than the cells for the closing boundary.
void Edt(std::vector<float>& grid, int w, int h) {
  int n = std::max(w, h);
  const size_t len = static_cast<size_t>(n);
  std::vector<float> f(len), z(len + 1);
  std::vector<int> v(len);
  for (int x = 0; x < w; ++x) Edt1d(grid.data(), x, w, h, f.data(), v.data(), z.data());
  for (int y = 0; y < h; ++y) Edt1d(grid.data(), y * w, 1, w, f.data(), v.data(), z.data());
}

// A signed distance field from an anti-aliased coverage bitmap, `pad` texels wider on each side:
// 128 on the outline, +16 per texel inside, -16 per texel outside.
std::vector<uint8_t> DistanceField(const uint8_t* cov, int cw, int ch, int pitch, int pad, int& w, int& h) {
  w = cw + 2 * pad;
  h = ch + 2 * pad;
  const float inf = 1e20f;
  std::vector<float> outer(size_t(w * h), inf), inner(size_t(w * h), 0.0f);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      float a = float(cov[y * pitch + x]) / 255.0f;
      if (a <= 0) continue;
      size_t i = size_t((y + pad) * w + x + pad);
      if (a >= 1) {
        outer[i] = 0;
        inner[i] = inf;
      } else {  // partly covered: the edge lies inside this texel
        // Coverage 0.75 gives d = -0.25, so inner is 0.0625 and the texel ends as 128 + 0.25 * 16
        // = 132; coverage 0.5 gives 128.
        float d = 0.5f - a;
        outer[i] = d > 0 ? d * d : 0;
        inner[i] = d < 0 ? d * d : 0;
      }
    }
  Edt(outer, w, h);
  Edt(inner, w, h);
  std::vector<uint8_t> out(size_t(w * h));
  for (size_t i = 0; i < out.size(); ++i) {
    float d = std::sqrt(outer[i]) - std::sqrt(inner[i]);  // positive outside
    out[i] = uint8_t(std::clamp(128.0f - d * 16.0f, 0.0f, 255.0f));
  }
  return out;
}

}  // namespace

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
  std::unique_ptr<Font> f(new Font());
  f->path_ = path;
  static uint64_t nextUid = 1;
  f->uid_ = nextUid++;
  if (!f->AddFallback(path, faceIndex)) return nullptr;
  const Face& face = *f->faces_[0];
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&face.info, &asc, &desc, &gap);
  f->ascent_ = float(asc) * face.scale;
  f->lineGap_ = float(gap) * face.scale;
  f->atlas_.assign(size_t(kAtlasSize) * kAtlasSize, 0);
  return f;
}

Font::~Font() = default;

bool Font::AddFallback(const std::string& path, int faceIndex) {
  auto bytes = FileIO::ReadBytes(path);
  if (!bytes) {
    Log::Warning("Font: cannot read " + path);
    return false;
  }
  auto face = std::make_unique<Face>();
  // Moved in before stbtt_InitFont, as info keeps pointers into the buffer. Face sits on the heap,
  // so they survive the push into faces_.
  face->bytes = std::move(*bytes);
  int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), faceIndex);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
    Log::Warning("Font: not a usable font: " + path);
    return false;
  }
  face->scale = stbtt_ScaleForPixelHeight(&face->info, float(kBaseSize));
  FT_Library lib = FreeType();
  if (!lib || FT_New_Memory_Face(lib, face->bytes.data(), FT_Long(face->bytes.size()), faceIndex, &face->ft) != 0) {
    Log::Warning("Font: FreeType cannot open " + path);
    // Keeps ~Face from closing a face that was not opened.
    face->ft = nullptr;
    return false;
  }
  // The same scale as stb's: ascender minus descender is the base size.
  FT_Size_RequestRec req{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, FT_Long(kBaseSize) * 64, 0, 0};
  FT_Request_Size(face->ft, &req);
  faces_.push_back(std::move(face));
  // Characters this face adds may have been cached as missing.
  for (auto it = glyphs_.begin(); it != glyphs_.end();)
    it = it->second.face < 0 ? glyphs_.erase(it) : std::next(it);
  return true;
}

bool Font::HasGlyph(uint32_t cp) const {
  for (const auto& f : faces_)
    if (stbtt_FindGlyphIndex(&f->info, int(cp)) != 0) return true;
  return false;
}

// Fills the atlas in shelves, left to right and then down, with one empty texel between
// neighbours. A new shelf starts below the tallest item of the last, and false means no room is
// left below.
bool Font::Pack(int w, int h, int& x, int& y) {
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 1;
    shelfY_ += shelfH_ + 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

// Returns the cached entry, creating it on first use. LayoutOnce keeps pointers to these entries
// while more are added, so glyphs_ must be a container that does not move its elements.
const Font::Glyph& Font::GetGlyph(uint32_t cp, bool withBitmap) {
  auto it = glyphs_.find(cp);
  if (it == glyphs_.end()) {
    Glyph g;
    for (size_t i = 0; i < faces_.size(); ++i) {
      int index = stbtt_FindGlyphIndex(&faces_[i]->info, int(cp));
      if (index != 0 || i + 1 == faces_.size()) {
        // The first face with the character wins. If none has it, the last pass records face -1
        // and the advance of glyph 0 in faces_[0], so it takes up room but draws nothing; a
        // missing space counts as face 0.
        g.face = index != 0 ? int(i) : (cp == ' ' ? 0 : -1);
        g.index = index;
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&faces_[index != 0 ? i : 0]->info, index, &adv, &lsb);
        g.advance = float(adv) * faces_[index != 0 ? i : 0]->scale;
        break;
      }
    }
    it = glyphs_.emplace(cp, g).first;
  }
  Glyph& g = it->second;
  if (withBitmap && !g.hasBitmap && g.face >= 0 && g.index != 0) {
    const Face& face = *faces_[size_t(g.face)];
    g.hasBitmap = true;  // also for blank glyphs such as the space
    if (FT_Load_Glyph(face.ft, FT_UInt(g.index), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        face.ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face.ft->glyph->outline.n_points > 0 &&
        FT_Render_Glyph(face.ft->glyph, FT_RENDER_MODE_NORMAL) == 0 && face.ft->glyph->bitmap.width > 0) {
      const FT_Bitmap& bm = face.ft->glyph->bitmap;
      int w = 0, h = 0, x = 0, y = 0;
      std::vector<uint8_t> field = DistanceField(bm.buffer, int(bm.width), int(bm.rows), bm.pitch, kSpread, w, h);
      bool packed = Pack(w, h, x, y);
      if (!packed) {
        // Full: start the atlas afresh; texts lay themselves out again and re-render what they use.
        ResetAtlas();
        // ResetAtlas cleared the flag on this glyph too.
        g.hasBitmap = true;
        packed = Pack(w, h, x, y);
      }
      if (packed) {
        for (int row = 0; row < h; ++row)
          std::memcpy(&atlas_[size_t(y + row) * kAtlasSize + size_t(x)], &field[size_t(row * w)], size_t(w));
        // bitmap_top counts upwards from the baseline while y here grows downwards, hence the
        // sign; kSpread takes in the field's padding.
        g.x0 = float(face.ft->glyph->bitmap_left - kSpread);
        g.y0 = float(-face.ft->glyph->bitmap_top - kSpread);
        g.x1 = g.x0 + float(w);
        g.y1 = g.y0 + float(h);
        g.u0 = float(x) / kAtlasSize;
        g.v0 = float(y) / kAtlasSize;
        g.u1 = float(x + w) / kAtlasSize;
        g.v1 = float(y + h) / kAtlasSize;
        ++version_;
      } else {
        g.hasBitmap = false;  // larger than the whole atlas
      }
    }
  }
  return g;
}

void Font::ResetAtlas() {
  if (resets_ == 0) Log::Message("Font: glyph atlas full, starting it afresh: " + path_);
  ++resets_;
  std::fill(atlas_.begin(), atlas_.end(), uint8_t(0));
  for (auto& [cp, g] : glyphs_) g.hasBitmap = false;
  shelfX_ = shelfY_ = 1;
  shelfH_ = 0;
  ++version_;
}

float Font::Kerning(const Glyph& a, const Glyph& b) const {
  if (a.face < 0 || a.face != b.face) return 0;
  const Face& f = *faces_[size_t(a.face)];
  return float(stbtt_GetGlyphKernAdvance(&f.info, a.index, b.index)) * f.scale;
}

TextLayout Font::Layout(std::string_view text, const TextStyle& style) {
  const uint32_t resets = resets_;
  TextLayout out = LayoutOnce(text, style);
  // Glyphs placed before an atlas restart lost their pixels: lay out once more (the text fits).
  if (resets_ != resets) out = LayoutOnce(text, style);
  return out;
}

TextLayout Font::LayoutOnce(std::string_view text, const TextStyle& style) {
  TextLayout out;
  const float spacing = style.charSpacing / 100.0f * kBaseSize;
  // Layout runs in base pixels and is scaled by k at the end. A wrap width of 460 at size 40
  // becomes 11.5 * kBaseSize.
  const float wrap = style.wrapWidth > 0 ? style.wrapWidth / style.size * kBaseSize : 0;
  const bool needBitmaps = true;

  std::u32string codepoints;
  codepoints.reserve(text.size());
  for (size_t i = 0; i < text.size();) codepoints.push_back(NextCodepoint(text, i));
  // Measures without bitmaps, so wrapping uses no atlas room; kerning is not counted here.
  const std::vector<std::u32string> lines = LineBreak::Wrap(
      codepoints, wrap, [&](char32_t cp) { return GetGlyph(cp, false).advance + spacing; });
  std::vector<float> widths(lines.size(), 0.0f);

  const float lineHeight = float(kBaseSize) + lineGap_ + style.lineSpacing / 100.0f * kBaseSize;
  struct Placed { const Glyph* g; float x; size_t line; };
  std::vector<Placed> placed;
  float blockW = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    float pen = 0;
    const Glyph* prev = nullptr;
    for (uint32_t cp : lines[l]) {
      const Glyph& g = GetGlyph(cp, needBitmaps);
      if (prev) pen += Kerning(*prev, g);
      placed.push_back({&g, pen, l});
      pen += g.advance + spacing;
      prev = &g;
    }
    // No spacing after the last character, or centred lines would sit off centre.
    if (!lines[l].empty()) pen -= spacing;
    widths[l] = std::max(pen, 0.0f);
    blockW = std::max(blockW, widths[l]);
  }
  const float k = style.size / float(kBaseSize);
  const float align = style.align == TextAlign::Left ? 0.0f : style.align == TextAlign::Center ? 0.5f : 1.0f;
  for (const Placed& p : placed) {
    // Read through the pointer at the end, so a glyph wiped by a reset during this pass is left
    // out, as are blank ones.
    if (!p.g->hasBitmap || p.g->x1 <= p.g->x0) continue;
    float ox = (blockW - widths[p.line]) * align + p.x;
    float oy = float(p.line) * lineHeight + ascent_;
    out.glyphs.push_back({{(ox + p.g->x0) * k, (oy + p.g->y0) * k},
                          {(ox + p.g->x1) * k, (oy + p.g->y1) * k},
                          {p.g->u0, p.g->v0},
                          {p.g->u1, p.g->v1}});
  }
  float height = float(lines.size() - 1) * lineHeight + float(kBaseSize);
  out.size = {blockW * k, height * k};
  return out;
}

// Runs a whole layout, so measuring also renders glyphs and may reset the atlas.
Vec2 Font::Measure(std::string_view text, const TextStyle& style) { return Layout(text, style).size; }

}  // namespace plk::gfx
