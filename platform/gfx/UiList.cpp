/*
 * Turns calls for shapes, images and text into four-vertex quads, grouped into batches that agree
 * on font, texture and clip rectangle. Apart from Gradient, which writes its vertices itself, the
 * drawing calls fill in a QuadSpec that Quad or GridQuad hands on to AppendCells. Kind, size,
 * radius and fill travel on each vertex, so a change of shape does not break a batch. Quads go
 * only into the newest batch, which keeps a batch's vertices contiguous and in drawing order. The
 * clip on top of the stack is read as a quad is added, so PushClip must come before the drawing it
 * should limit.
 */
#include "platform/gfx/UiList.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace plk::gfx {
namespace {

// Clamping first keeps the result within a byte, and the added half rounds to nearest: 0.5 becomes
// 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to 255.
void Pack(const Color& c, uint8_t out[4]) {
  out[0] = uint8_t(Clamp01(c.r) * 255.0f + 0.5f);
  out[1] = uint8_t(Clamp01(c.g) * 255.0f + 0.5f);
  out[2] = uint8_t(Clamp01(c.b) * 255.0f + 0.5f);
  out[3] = uint8_t(Clamp01(c.a) * 255.0f + 0.5f);
}

// Corners run clockwise from the top left. u blends along the top and bottom edges, then v blends
// between those two results.
Color Bilinear(const Color& tl, const Color& tr, const Color& br, const Color& bl, float u, float v) {
  return Color::Lerp(Color::Lerp(tl, tr, u), Color::Lerp(bl, br, u), v);
}

}  // namespace

// Open clips are dropped too, so a PopClip for a clip pushed before this call no longer has a
// match.
void UiList::Clear() {
  vertices_.clear();
  batches_.clear();
  clips_.clear();
}

// Reuses the newest batch when the clip is equal and neither font nor texture conflicts. A null
// font or zero texture conflicts with nothing, and a batch without one adopts the first it is
// given: a rectangle, then text, then an image under one clip share a single batch, while a
// second, different texture starts another. Callers finish with the reference before the next
// batch is added, because growing the container may move its elements.
UiBatch& UiList::BatchFor(const Font* font, TextureId tex) {
  // The negative size marks "no clip". Nested clips are cut off at zero size, so an empty
  // intersection stays distinct from it.
  Rect clip = clips_.empty() ? Rect{0, 0, -1, -1} : clips_.back();
  auto sameClip = [&](const Rect& a) { return a.x == clip.x && a.y == clip.y && a.w == clip.w && a.h == clip.h; };
  if (!batches_.empty()) {
    UiBatch& b = batches_.back();
    bool fontOk = !font || !b.font || b.font == font;
    bool texOk = !tex || !b.texture || b.texture == tex;
    if (fontOk && texOk && sameClip(b.clip)) {
      if (font) b.font = font;
      if (tex) b.texture = tex;
      return b;
    }
  }
  UiBatch b;
  b.font = font;
  b.texture = tex;
  b.clip = clip;
  // Counted in vertices, whereas the batch's length is counted in quads of four vertices.
  b.first = uint32_t(vertices_.size());
  batches_.push_back(b);
  return batches_.back();
}

void UiList::Quad(const QuadSpec& q, const Font* font, TextureId tex) {
  const Color same[4] = {q.color, q.color, q.color, q.color};
  // The batch has to be chosen before any vertex is appended, since a new batch records the
  // current vertex count as its start.
  UiBatch& batch = BatchFor(font, tex);
  // With one cell the colour comes from q.color, so the corner array only fills the parameter.
  AppendCells(q, same, 1);
  ++batch.quads;
}

// Splits one shape into cells * cells quads so that corner colours blend smoothly; 6 cells add 36
// quads and 144 vertices. With one cell the corners would be ignored in favour of q.color.
void UiList::GridQuad(const QuadSpec& q, const Color (&corners)[4], int cells) {
  UiBatch& batch = BatchFor(nullptr, 0);
  AppendCells(q, corners, cells);
  batch.quads += uint32_t(cells * cells);
}

// Lays out the cells in the shape's own axes around its centre, then rotates and moves each vertex
// into place. Every cell repeats the whole shape's size and parameters, so a cell describes its
// part of one shape and not a small shape of its own.
void UiList::AppendCells(const QuadSpec& q, const Color (&corners)[4], int cells) {
  const Vec2 h{q.half.x + q.pad, q.half.y + q.pad};
  const float c = std::cos(q.rotation), s = std::sin(q.rotation);
  // The shape's own uv box grows with the padding so texture coordinates stay put.
  const Vec2 du{(q.uv1.x - q.uv0.x) / (2 * std::max(q.half.x, 1e-6f)),
                (q.uv1.y - q.uv0.y) / (2 * std::max(q.half.y, 1e-6f))};
  // Texture coordinates are measured from the middle. With half width 10, padding 2 and u from 0
  // to 1, du.x is 0.05, so the padded edge at 12 gets 0.5 + 0.6 = 1.1 while the shape's edge at 10
  // still gets 1.
  const Vec2 uvMid{(q.uv0.x + q.uv1.x) / 2, (q.uv0.y + q.uv1.y) / 2};
  const Vec2 unit{1 / (2 * std::max(q.half.x, 1e-6f)), 1 / (2 * std::max(q.half.y, 1e-6f))};
  auto vertex = [&](float kx, float ky) {
    UiVertex v{};
    // y grows downwards here, so a positive angle turns the shape clockwise on screen.
    v.x = q.centre.x + kx * c - ky * s;
    v.y = q.centre.y + kx * s + ky * c;
    // The local position stays unrotated, in the same frame as the unpadded half size stored in
    // shape.
    v.lx = kx;
    v.ly = ky;
    v.u = uvMid.x + kx * du.x;
    v.v = uvMid.y + ky * du.y;
    // Across the unpadded shape 0..1; the padding's edge extends the blend a little.
    const float gu = kx * unit.x + 0.5f, gv = ky * unit.y + 0.5f;
    Pack(cells == 1 ? q.color : Bilinear(corners[0], corners[1], corners[2], corners[3], gu, gv), v.color);
    Pack(q.outline, v.outline);
    v.shape[0] = q.half.x;
    v.shape[1] = q.half.y;
    v.shape[2] = q.radius;
    v.shape[3] = q.outlineWidth;
    v.params[0] = float(q.kind);
    v.params[1] = float(int(q.fill.mode));
    v.params[2] = Clamp01(q.fill.amount);
    v.params[3] = q.fill.originDeg * kDeg2Rad;
    vertices_.push_back(v);
  };
  // Each cell spans step times the padded half size: for 6 cells and a half size of 12 that is 4,
  // giving edges at -12, -8 and so on up to 12. Neighbours compute their shared edge with the same
  // formula, so no gap opens between them.
  const float step = 2.0f / float(cells);
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const float x0 = -h.x + h.x * step * float(i), x1 = -h.x + h.x * step * float(i + 1);
      const float y0 = -h.y + h.y * step * float(j), y1 = -h.y + h.y * step * float(j + 1);
      // Clockwise from the top left, the same order Gradient uses.
      vertex(x0, y0);
      vertex(x1, y0);
      vertex(x1, y1);
      vertex(x0, y1);
    }
}

void UiList::FillRect(const Rect& r, const Color& c) {
  QuadSpec q;
  q.centre = r.Center();
  q.half = {r.w / 2, r.h / 2};
  q.color = c;
  q.kind = kSolid;
  q.pad = 0;
  Quad(q);
}

void UiList::RoundRect(const Rect& r, float radius, const Color& c, const Fill& fill, float ow, const Color& oc) {
  QuadSpec q;
  q.centre = r.Center();
  q.half = {r.w / 2, r.h / 2};
  // Limited to half the shorter side: a 100 by 20 box asked for radius 50 gets 10 and becomes a
  // pill.
  q.radius = std::min({radius, r.w / 2, r.h / 2});
  q.color = c;
  q.outline = oc;
  q.outlineWidth = ow;
  q.kind = kRoundBox;
  q.fill = fill;
  Quad(q);
}

void UiList::Circle(Vec2 centre, float radius, const Color& c, const Fill& fill, float ow, const Color& oc) {
  RoundRect({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, radius, c, fill, ow, oc);
}

void UiList::SoftShadow(const Rect& r, float radius, float blur, const Color& c) {
  QuadSpec q;
  q.centre = r.Center();
  q.half = {r.w / 2, r.h / 2};
  q.radius = std::min({radius, r.w / 2, r.h / 2});
  // The blur travels as a negative outline width; the floor of 0.01 keeps the sign negative even
  // for a blur of 0.
  q.outlineWidth = -std::max(blur, 0.01f);
  q.color = c;
  q.kind = kRoundBox;
  // Room for the fade outside the box: a blur of 8 widens the quad by 9.5 on each side.
  q.pad = blur + 1.5f;
  Quad(q);
}

void UiList::Ring(Vec2 centre, float radius, float width, const Color& c, const Fill& fill) {
  QuadSpec q;
  q.centre = centre;
  // The radius runs along the middle of the band, so radius 20 and width 4 reach out to 22.
  q.half = {radius + width / 2, radius + width / 2};
  q.radius = radius;
  q.outlineWidth = width;
  q.color = c;
  q.kind = kRing;
  q.fill = fill;
  Quad(q);
}

// Draws a rotated pill whose round ends are centred on the two points. From (0,0) to (10,0) with
// thickness 4, the centre is (5,0), the half size (7,2) and the radius 2. When both points
// coincide the angle is 0 and a dot of diameter t remains.
void UiList::Line(Vec2 a, Vec2 b, float t, const Color& c) {
  Vec2 d = b - a;
  float len = d.Length();
  QuadSpec q;
  q.centre = (a + b) * 0.5f;
  q.half = {len / 2 + t / 2, t / 2};
  q.radius = t / 2;
  q.rotation = std::atan2(d.y, d.x);
  q.color = c;
  q.kind = kRoundBox;
  Quad(q);
}

void UiList::Triangle(const Rect& r, const Color& c, float rotationDeg, float cornerRadius) {
  QuadSpec q;
  q.centre = r.Center();
  q.half = {r.w / 2, r.h / 2};
  q.rotation = rotationDeg * kDeg2Rad;
  q.radius = cornerRadius;
  q.color = c;
  q.kind = kTriangle;
  Quad(q);
}

void UiList::RotatedRoundRect(Vec2 centre, Vec2 size, float radius, float rotationDeg, const Color& c) {
  QuadSpec q;
  q.centre = centre;
  q.half = size * 0.5f;
  q.radius = std::min({radius, size.x / 2, size.y / 2});
  q.rotation = rotationDeg * kDeg2Rad;
  q.color = c;
  q.kind = kRoundBox;
  Quad(q);
}

void UiList::Gradient(const Rect& r, const Color& tl, const Color& tr, const Color& br, const Color& bl) {
  // A grid, so that the two-triangle split does not show as a diagonal seam.
  constexpr int kCells = 6;
  UiBatch& batch = BatchFor(nullptr, 0);
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const float us[4] = {float(i), float(i + 1), float(i + 1), float(i)};
      const float vs[4] = {float(j), float(j), float(j + 1), float(j + 1)};
      for (int k = 0; k < 4; ++k) {
        float u = us[k] / kCells, v = vs[k] / kCells;
        UiVertex vert{};
        vert.x = r.x + u * r.w;
        vert.y = r.y + v * r.h;
        Pack(Bilinear(tl, tr, br, bl, u, v), vert.color);
        vert.params[0] = float(kSolid);
        // The slot AppendCells uses for the fill amount; 1 means a full fill.
        vert.params[2] = 1;
        vertices_.push_back(vert);
      }
      ++batch.quads;
    }
}

void UiList::RoundGradient(const Rect& r, float radius, const Color& tl, const Color& tr, const Color& br,
                           const Color& bl, const Fill& fill, float rotationDeg) {
  QuadSpec q;
  q.centre = r.Center();
  q.half = {r.w / 2, r.h / 2};
  q.radius = std::min({radius, r.w / 2, r.h / 2});
  q.rotation = rotationDeg * kDeg2Rad;
  q.kind = kRoundBox;
  q.fill = fill;
  // The order must match Bilinear's parameters, because AppendCells passes the corners on by
  // index.
  const Color corners[4] = {tl, tr, br, bl};
  GridQuad(q, corners, 6);
}

void UiList::Image(TextureId texture, const Rect& r, const Color& tint, const Fill& fill, float rotationDeg) {
  QuadSpec q;
  q.centre = r.Center();
  q.half = {r.w / 2, r.h / 2};
  q.rotation = rotationDeg * kDeg2Rad;
  q.color = tint;
  q.kind = kImage;
  q.fill = fill;
  q.pad = 0;
  // The null font lets an image join a batch that already holds text.
  Quad(q, nullptr, texture);
}

Vec2 UiList::Text(Font& font, std::string_view text, const Rect& box, const TextStyle& style) {
  TextLayout layout = font.Layout(text, style);
  float ax = style.align == TextAlign::Left ? 0.0f : style.align == TextAlign::Center ? 0.5f : 1.0f;
  float ay = style.valign == TextVAlign::Top ? 0.0f : style.valign == TextVAlign::Middle ? 0.5f : 1.0f;
  // The spare space is shared out by alignment: text 120 wide centred in a box of 200 starts 40
  // in. Text wider than the box gives a negative offset and overhangs both sides when centred.
  Vec2 origin{box.x + (box.w - layout.size.x) * ax, box.y + (box.h - layout.size.y) * ay};
  // The style's width is relative to the font's base size; it becomes texels here and is capped
  // one below kSpread.
  float outlineTexels = std::min(style.outlineWidth * float(Font::kBaseSize), float(Font::kSpread) - 1.0f);
  for (const GlyphQuad& g : layout.glyphs) {
    QuadSpec q;
    q.centre = origin + (g.p0 + g.p1) * 0.5f;
    q.half = (g.p1 - g.p0) * 0.5f;
    q.uv0 = g.uv0;
    q.uv1 = g.uv1;
    q.color = style.color;
    q.outline = style.outlineColor;
    q.outlineWidth = style.outlineWidth > 0 ? outlineTexels : 0;
    q.kind = kGlyph;
    q.pad = 0;
    Quad(q, &font);
  }
  return layout.size;
}

// The first clip is stored as given, later ones are cut to their parent: {80,80,50,50} inside
// {0,0,100,100} becomes {80,80,20,20}. Clips that do not overlap give a size of zero, never a
// negative one.
void UiList::PushClip(const Rect& r) {
  if (clips_.empty()) { clips_.push_back(r); return; }
  const Rect& o = clips_.back();  // nested clips intersect
  float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
  float x1 = std::min(o.x + o.w, r.x + r.w), y1 = std::min(o.y + o.h, r.y + r.h);
  clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

// Needs a matching PushClip; the assert checks this only in builds that keep asserts enabled.
void UiList::PopClip() {
  assert(!clips_.empty() && "PopClip without a matching PushClip");
  clips_.pop_back();
}

}  // namespace plk::gfx
