/*
 * Draws the game's icons from simple shapes appended to a UiList, with no image files. DrawIcon
 * sets up a pen with the centre, size and optional tint, then hands it to the function for the
 * chosen icon. Those functions work in a unit square, and the pen converts positions, sizes and
 * colours on the way to the list. Later shapes cover earlier ones, so the order of calls is part
 * of each picture: mostly dark backing first, then the lighter face, then details.
 */
#include "platform/gfx/Icons.h"

#include <cmath>

namespace plk::gfx {
namespace {

// Icon-space helper: shapes are given in a unit square (-0.5 .. 0.5, y down) and drawn scaled.
struct Pen {
  // Borrowed, like the tint below; a pen is meant to live only for one DrawIcon call.
  UiList& list;
  Vec2 c;
  float s;
  const Color* tint;

  // A tint replaces the colour but multiplies the alpha, so a highlight of alpha 0.5 under a tint
  // of alpha 0.5 gets 0.25, and a fully transparent fill stays transparent.
  Color C(const Color& own) const { return tint ? Color{tint->r, tint->g, tint->b, tint->a * own.a} : own; }
  Vec2 P(float x, float y) const { return {c.x + x * s, c.y + y * s}; }
  // x and y are the centre, while the result starts at the top-left corner: with s = 100 and c at
  // the origin, R(0, 0, 0.36, 0.66) gives -18, -33, 36, 66.
  Rect R(float x, float y, float w, float h) const { return {c.x + (x - w / 2) * s, c.y + (y - h / 2) * s, w * s, h * s}; }
  void Box(float x, float y, float w, float h, float r, const Color& col, float rot = 0) const {
    list.RotatedRoundRect(P(x, y), {w * s, h * s}, r * s, rot, C(col));
  }
  void Disc(float x, float y, float r, const Color& col) const { list.Circle(P(x, y), r * s, C(col)); }
  void Ring(float x, float y, float r, float w, const Color& col, Fill f = {}) const { list.Ring(P(x, y), r * s, w * s, C(col), f); }
  void Line(float x0, float y0, float x1, float y1, float t, const Color& col) const { list.Line(P(x0, y0), P(x1, y1), t * s, C(col)); }
  void Tri(float x, float y, float w, float h, float rot, const Color& col) const { list.Triangle(R(x, y, w, h), C(col), rot); }
};

// Five triangles of height r, each centred r / 2 out, so they reach from the middle to a tip at r.
// The disc on top covers the gaps between their bases.
void Star(const Pen& p, float x, float y, float r, const Color& col) {
  for (int i = 0; i < 5; ++i) {
    float a = float(i) * 72.0f;
    float rad = a * kDeg2Rad;
    float h = r, w = r * 0.62f;
    // The angle is needed twice, in radians for the position and in degrees for the rotation. The
    // minus sign puts the first tip at the top, since y points down.
    p.Tri(x + std::sin(rad) * h * 0.5f, y - std::cos(rad) * h * 0.5f, w, h, a, col);
  }
  p.Disc(x, y, r * 0.36f, col);
}

void Coin(const Pen& p) {
  p.Disc(0, 0.03f, 0.47f, HexColor(0xC77A08));
  p.Disc(0, 0, 0.47f, HexColor(0xF2A516));
  p.Disc(0, 0, 0.38f, HexColor(0xFFC93C));
  p.Ring(0, 0, 0.38f, 0.04f, HexColor(0xE0900E));
  Star(p, 0, 0.01f, 0.26f, HexColor(0xF2A516));
  // A shine over 0.18 of a turn, about 65 degrees, starting at 290: it lies at the upper left.
  p.Ring(0, 0, 0.3f, 0.05f, HexColor(0xFFFFFF, 0.5f), {FillMode::Radial, 0.18f, 290});
}

void Key(const Pen& p) {
  const Color dark = HexColor(0xC77A08), gold = HexColor(0xFFC23A), light = HexColor(0xFFE38A);
  // Bow at the top-left, shaft running to the bottom-right, teeth below the shaft.
  p.Line(-0.12f, -0.12f, 0.34f, 0.34f, 0.14f, dark);
  p.Line(0.12f, 0.24f, 0.2f, 0.16f, 0.12f, dark);
  p.Line(0.24f, 0.36f, 0.32f, 0.28f, 0.12f, dark);
  p.Ring(-0.2f, -0.2f, 0.17f, 0.13f, dark);
  // The gold pass repeats the dark shapes thinner and shifted slightly up, which leaves a dark
  // edge that is wider below. Move a dark part and its gold partner together.
  p.Line(-0.12f, -0.14f, 0.32f, 0.3f, 0.09f, gold);
  p.Line(0.14f, 0.2f, 0.19f, 0.15f, 0.07f, gold);
  p.Line(0.25f, 0.32f, 0.3f, 0.27f, 0.07f, gold);
  p.Ring(-0.21f, -0.22f, 0.16f, 0.09f, gold);
  p.Ring(-0.21f, -0.22f, 0.16f, 0.04f, light, {FillMode::Radial, 0.22f, 280});
}

void Chest(const Pen& p) {
  const Color wood = HexColor(0xB5651D), woodDark = HexColor(0x7A3E12), lid = HexColor(0xC97A2B), gold = HexColor(0xFFC23A),
              goldDark = HexColor(0xD48F0A);
  p.Box(0, 0.15f, 0.9f, 0.5f, 0.07f, woodDark);
  p.Box(0, 0.14f, 0.82f, 0.42f, 0.05f, wood);
  p.Box(0, -0.18f, 0.92f, 0.32f, 0.12f, woodDark);
  p.Box(0, -0.19f, 0.84f, 0.25f, 0.1f, lid);
  p.Box(0, -0.04f, 0.92f, 0.06f, 0.02f, goldDark);
  // The straps run from -0.41 to 0.41, across lid and body, so they come after both and before the
  // lock plate.
  for (float x : {-0.3f, 0.3f}) {
    p.Box(x, 0.0f, 0.1f, 0.82f, 0.03f, goldDark);
    p.Box(x, 0.0f, 0.06f, 0.78f, 0.02f, gold);
  }
  p.Box(0, 0.02f, 0.2f, 0.24f, 0.05f, goldDark);
  p.Box(0, 0.02f, 0.15f, 0.19f, 0.04f, gold);
  p.Disc(0, 0.0f, 0.035f, woodDark);
  p.Box(0, 0.05f, 0.025f, 0.06f, 0.01f, woodDark);
  p.Box(-0.2f, -0.25f, 0.2f, 0.04f, 0.02f, HexColor(0xFFFFFF, 0.35f));
}

void Present(const Pen& p) {
  const Color box = HexColor(0xE8384F), boxDark = HexColor(0xB81E38), ribbon = HexColor(0xFFD23F), ribbonDark = HexColor(0xE0A810);
  p.Box(0, 0.17f, 0.74f, 0.56f, 0.06f, boxDark);
  p.Box(0, 0.16f, 0.68f, 0.5f, 0.05f, box);
  p.Box(0, -0.13f, 0.86f, 0.2f, 0.06f, boxDark);
  p.Box(0, -0.14f, 0.8f, 0.15f, 0.05f, box);
  p.Box(0, 0.08f, 0.16f, 0.72f, 0.02f, ribbonDark);
  p.Box(0, 0.08f, 0.11f, 0.72f, 0.02f, ribbon);
  // Bow: two loops and a knot.
  p.Box(-0.14f, -0.32f, 0.26f, 0.16f, 0.08f, ribbonDark, 25);
  p.Box(0.14f, -0.32f, 0.26f, 0.16f, 0.08f, ribbonDark, -25);
  p.Box(-0.14f, -0.33f, 0.2f, 0.1f, 0.05f, ribbon, 25);
  p.Box(0.14f, -0.33f, 0.2f, 0.1f, 0.05f, ribbon, -25);
  // The knot comes last to hide the inner ends of the two loops.
  p.Disc(0, -0.26f, 0.08f, ribbonDark);
  p.Disc(0, -0.27f, 0.055f, ribbon);
}

void Gear(const Pen& p) {
  const Color c = HexColor(0x6B7A99);
  // Each tooth spans 0.26 to 0.46 from the centre and is rotated by its own angle, so it points
  // outwards.
  for (int i = 0; i < 8; ++i) {
    float a = float(i) * 45.0f, r = a * kDeg2Rad;
    p.Box(std::sin(r) * 0.36f, -std::cos(r) * 0.36f, 0.17f, 0.2f, 0.04f, c, a);
  }
  p.Ring(0, 0, 0.25f, 0.22f, c);
}

void Speaker(const Pen& p, const Color& c) {
  p.Box(-0.27f, 0, 0.16f, 0.26f, 0.04f, c);
  // Turned by -90 the tip points left into the box, and the width of 0.62 becomes the height of
  // the cone.
  p.Tri(-0.1f, 0, 0.62f, 0.34f, -90, c);
}

void Sound(const Pen& p, bool on) {
  const Color c = HexColor(0x4A5878);
  Speaker(p, c);
  if (on) {
    // 0.28 of a turn is about 101 degrees; starting at 40 it ends near 141, which centres the
    // waves on 90, the right-hand side.
    p.Ring(0.02f, 0, 0.18f, 0.07f, c, {FillMode::Radial, 0.28f, 40});
    p.Ring(0.02f, 0, 0.33f, 0.07f, c, {FillMode::Radial, 0.28f, 40});
  } else {
    p.Line(0.16f, -0.13f, 0.4f, 0.13f, 0.08f, HexColor(0xE8384F));
    p.Line(0.16f, 0.13f, 0.4f, -0.13f, 0.08f, HexColor(0xE8384F));
  }
}

void Vibration(const Pen& p) {
  const Color c = HexColor(0x4A5878);
  // Only the outline shows, as the fill has alpha 0. This call bypasses the pen's helpers, so
  // radius, line width and colours are converted by hand.
  p.list.RoundRect(p.R(0, 0, 0.36f, 0.66f), 0.07f * p.s, p.C(HexColor(0xFFFFFF, 0)), {}, 0.07f * p.s, p.C(c));
  p.Box(0, 0.24f, 0.1f, 0.035f, 0.017f, c);
  for (float side : {-1.0f, 1.0f}) {
    float x = side * 0.3f, x2 = side * 0.38f;
    p.Line(x, -0.2f, x2, -0.1f, 0.05f, c);
    p.Line(x2, -0.1f, x, 0.0f, 0.05f, c);
    p.Line(x, 0.0f, x2, 0.1f, 0.05f, c);
    p.Line(x2, 0.1f, x, 0.2f, 0.05f, c);
  }
}

void RemoveAds(const Pen& p, Font* font) {
  const Color red = HexColor(0xE8384F), ink = HexColor(0x4A5878);
  // Without a font, an outlined box takes the place of the word.
  if (font) {
    TextStyle st;
    st.size = p.s * 0.34f;
    st.color = p.C(ink);
    p.list.Text(*font, "ADS", p.R(0, 0.01f, 0.8f, 0.4f), st);
  } else {
    p.list.RoundRect(p.R(0, 0, 0.56f, 0.38f), 0.06f * p.s, p.C(HexColor(0xFFFFFF, 0)), {}, 0.06f * p.s, p.C(ink));
  }
  p.Ring(0, 0, 0.42f, 0.09f, red);
  // The ends lie about 0.41 from the centre, so the slash meets the ring of radius 0.42.
  p.Line(-0.29f, -0.29f, 0.29f, 0.29f, 0.09f, red);
}

void Video(const Pen& p) {
  const Color body = HexColor(0x2FBF71), dark = HexColor(0x1E8C50);
  p.Box(-0.07f, 0.03f, 0.62f, 0.5f, 0.1f, dark);
  p.Box(-0.07f, 0.0f, 0.62f, 0.5f, 0.1f, body);
  p.Tri(0.33f, 0.0f, 0.34f, 0.22f, -90, body);
  p.Tri(-0.05f, 0.0f, 0.24f, 0.22f, 90, HexColor(0xFFFFFF));
}

void Hand(const Pen& p) {
  const Color ink = HexColor(0x3A3F55), skin = HexColor(0xFFFFFF);
  struct Part { float x, y, w, h, r, rot; };
  const Part parts[] = {
      {-0.06f, -0.2f, 0.15f, 0.46f, 0.075f, 0},       // pointing finger
      {0.04f, 0.16f, 0.46f, 0.34f, 0.12f, 0},         // palm
      {0.08f, 0.0f, 0.14f, 0.22f, 0.07f, 0},          // folded fingers
      {0.2f, 0.02f, 0.13f, 0.2f, 0.065f, 0},
      {-0.2f, 0.08f, 0.13f, 0.28f, 0.065f, -40},      // thumb
  };
  const float o = 0.05f;
  // All ink parts go down before any skin part, so the outline follows the joined hand and no ink
  // shows where parts overlap. Adding o to the sizes and half of it to the radius keeps the border
  // an even 0.025 on each side.
  for (const Part& q : parts) p.Box(q.x, q.y, q.w + o, q.h + o, q.r + o / 2, ink, q.rot);
  for (const Part& q : parts) p.Box(q.x, q.y, q.w, q.h, q.r, skin, q.rot);
  // The skin pass merges the folded fingers into one white area; these lines separate them again.
  p.Line(0.02f, 0.1f, 0.02f, 0.0f, 0.025f, HexColor(0xC8CCD8));
  p.Line(0.14f, 0.1f, 0.14f, 0.02f, 0.025f, HexColor(0xC8CCD8));
}

}  // namespace

// The icon is centred on `centre` in a square of side `size`. A null tint keeps the icon's own
// colours, and the font matters only to RemoveAds. A value with no case draws nothing.
void DrawIcon(UiList& list, Icon icon, Vec2 centre, float size, const Color* tint, Font* font) {
  Pen p{list, centre, size, tint};
  switch (icon) {
    case Icon::Coin: Coin(p); break;
    case Icon::Key: Key(p); break;
    case Icon::Chest: Chest(p); break;
    case Icon::Present: Present(p); break;
    case Icon::Gear: Gear(p); break;
    case Icon::SoundOn: Sound(p, true); break;
    case Icon::SoundOff: Sound(p, false); break;
    case Icon::Vibration: Vibration(p); break;
    case Icon::RemoveAds: RemoveAds(p, font); break;
    case Icon::Video: Video(p); break;
    case Icon::HandPointer: Hand(p); break;
  }
}

}  // namespace plk::gfx
