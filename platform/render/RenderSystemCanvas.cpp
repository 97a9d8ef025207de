/*
 * Turns the canvas's command list, in window pixels with y up, into the renderer's 2D lists, in
 * canvas units with y down. ConvertUi picks the command ranges and ConvertRange walks each in
 * order, switching scroll clips and handing visible commands to DrawQuad or DrawText. Both draw
 * from a Placed, the centre, size and turn that Place recovers from a command's four corners. Clip
 * pushes and pops balance within a range, so no clip leaks from the background list into the
 * overlay.
 */
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/gfx/Icons.h"
#include "platform/render/RenderSystem.h"

namespace plk {

namespace {

using gfx::Rect;

struct Placed {
  Vec2 centre;
  Vec2 size;       // canvas units, unrotated
  float angleDeg;  // clockwise on screen
};

// Corners in window pixels (bottom-left origin) to a centre, size and turn in canvas units.
Placed Place(const Vec2 (&c)[4], float screenH, float s) {
  // Scales and flips y: with screenH 800 and s 2, window pixel (100, 600) becomes (50, 100).
  auto tl = [&](Vec2 p) { return Vec2{p.x / s, (screenH - p.y) / s}; };
  Vec2 c0 = tl(c[0]), c1 = tl(c[1]), c2 = tl(c[2]), c3 = tl(c[3]);
  // Corners run bottom-left, top-left, top-right, bottom-right, so these are the bottom and left
  // edges. Their lengths give the size whatever the turn. With y down, a bottom edge pointing down
  // the screen gives +90, which is clockwise.
  Vec2 across = c3 - c0, up = c1 - c0;
  Placed p;
  p.centre = (c0 + c2) * 0.5f;
  p.size = {std::sqrt(across.x * across.x + across.y * across.y), std::sqrt(up.x * up.x + up.y * up.y)};
  p.angleDeg = std::atan2(across.y, across.x) * kRad2Deg;
  return p;
}

Rect Box(const Placed& p) { return {p.centre.x - p.size.x / 2, p.centre.y - p.size.y / 2, p.size.x, p.size.y}; }
// The tolerance absorbs rounding in the corners, so a box meant to be straight is not treated as
// turned.
bool Upright(const Placed& p) { return std::fabs(p.angleDeg) < 0.05f; }

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Leaves `out` untouched when the name is unknown, so callers must test the result before using
// it.
bool IconFor(std::string_view name, gfx::Icon& out) {
  static const std::pair<std::string_view, gfx::Icon> kIcons[] = {
      {"coin", gfx::Icon::Coin},           {"key", gfx::Icon::Key},
      {"chest", gfx::Icon::Chest},         {"present", gfx::Icon::Present},
      {"gear", gfx::Icon::Gear},           {"soundOn", gfx::Icon::SoundOn},
      {"soundOff", gfx::Icon::SoundOff},   {"vibration", gfx::Icon::Vibration},
      {"removeAds", gfx::Icon::RemoveAds}, {"video", gfx::Icon::Video},
      {"handPointer", gfx::Icon::HandPointer}};
  for (auto& [n, icon] : kIcons)
    if (n == name) return out = icon, true;
  return false;
}

// Radial origins count bottom, right, top, left; the 2D list counts degrees clockwise from the top.
gfx::Fill RadialFill(const UiQuad& q) {
  static const float kOriginDeg[4] = {180, 90, 0, 270};
  float origin = kOriginDeg[std::clamp(q.fillOrigin, 0, 3)];
  float amount = Clamp01(q.fillAmount);
  // A counter-clockwise fill is the clockwise arc that ends at the origin, so the start moves back
  // by the amount: top (0) with 0.25 gives 630, then 270. Adding 720 keeps fmod's operand
  // positive.
  if (!q.fillClockwise) origin = std::fmod(origin - amount * 360 + 720, 360.0f);
  return {gfx::FillMode::Radial, amount, origin};
}

// The part of an upright box a linear fill keeps: origin 0 is left (horizontal) or bottom (vertical).
Rect LinearKeep(const Rect& r, const UiQuad& q) {
  float a = Clamp01(q.fillAmount);
  if (q.fillMethod == UiFillMethod::Horizontal) {
    float w = r.w * a;
    // For x 10, width 100 and amount 0.3, origin 0 keeps 10 to 40 and origin 1 keeps 80 to 110.
    // The 2 extra units above and below leave the cut to the fill axis alone.
    return {q.fillOrigin == 1 ? r.x + r.w - w : r.x, r.y - 2, w, r.h + 4};
  }
  float h = r.h * a;
  // With y down the bottom is the larger y: for y 20, height 50 and amount 0.4, a bottom fill
  // keeps 50 to 70.
  return {r.x - 2, q.fillOrigin == 1 ? r.y : r.y + r.h - h, r.w + 4, h};
}

void DrawQuad(const UiQuad& q, const Placed& p, float s, const CanvasResources& res, gfx::UiList& out) {
  const Rect r = Box(p);
  // A pressed element's corners shrink with it; so does its radius.
  const float shrink = q.size.x > 0 ? p.size.x * s / q.size.x : 1;
  // The radius is in window pixels like q.size: radius 20 at s 2, on a quad 200 wide now spanning
  // 180, gives 20 / 2 * 0.9 = 9.
  const float radius = q.radius / s * shrink;
  const bool linear = q.fillMethod == UiFillMethod::Horizontal || q.fillMethod == UiFillMethod::Vertical;
  // An empty fill leaves before the clip is pushed; past that point there must be no return ahead
  // of the PopClip at the end.
  if (q.fillMethod != UiFillMethod::None && q.fillAmount <= 0) return;
  const bool clipFill = linear && Upright(p) && q.fillAmount < 1;
  if (clipFill) out.PushClip(LinearKeep(r, q));
  const gfx::Fill fill = q.fillMethod == UiFillMethod::Radial360 ? RadialFill(q) : gfx::Fill{};
  // Snapped to exactly 0 so that the `turn == 0` tests below hold for nearly straight boxes.
  const float turn = Upright(p) ? 0 : p.angleDeg;
  auto drawIcon = [&](std::string_view name) {
    gfx::Icon icon;
    if (!IconFor(name, icon)) return false;
    // An untinted icon passes no colour only while the quad is opaque white; white at alpha 0.5 is
    // still passed on, so a fade is not lost.
    const bool own = !q.tintIcon && q.color.r >= 0.999f && q.color.g >= 0.999f && q.color.b >= 0.999f && q.color.a >= 0.999f;
    gfx::DrawIcon(out, icon, p.centre, std::min(p.size.x, p.size.y), own ? nullptr : &q.color, res.defaultFont);
    return true;
  };
  bool drawn = false;
  if (q.shape == UiShape::Icon) {
    drawn = drawIcon(q.icon);  // an unknown icon shows as its tinted box
  } else if (q.shape == UiShape::Sprite) {
    const gfx::TextureId tex = res.texture ? res.texture(q.sprite) : 0;
    if (tex) out.Image(tex, r, q.color, fill, turn);
    // drawIcon draws as well as answers, so the short circuit keeps the icon from being drawn over
    // the texture.
    drawn = tex || drawIcon(q.sprite);  // no texture of that name: the icon it names, else its box
  }
  if (!drawn) {
    if (q.shape == UiShape::Circle) {
      // Sides within half a unit count as a circle. Otherwise half the shorter side is the corner
      // radius, which makes a pill: 80 by 30 gets 15.
      if (std::fabs(p.size.x - p.size.y) < 0.5f && !q.gradient) out.Circle(p.centre, p.size.x / 2, q.color, fill);
      else if (q.gradient) {
        const Color* k = q.cornerColors;  // bottom-left, top-left, top-right, bottom-right
        // The list takes corners clockwise from the top-left, hence the order 1, 2, 3, 0.
        out.RoundGradient(r, std::min(p.size.x, p.size.y) / 2, Mul(q.color, k[1]), Mul(q.color, k[2]),
                          Mul(q.color, k[3]), Mul(q.color, k[0]), fill, turn);
      } else {
        out.RoundRect(r, std::min(p.size.x, p.size.y) / 2, q.color, fill);
      }
    } else {
      // Icons and sprites that found nothing to draw also land here and get square corners.
      const float rr = q.shape == UiShape::RoundedRect ? radius : 0;
      if (q.gradient) {
        const Color* k = q.cornerColors;  // bottom-left, top-left, top-right, bottom-right
        const Color tl = Mul(q.color, k[1]), tr = Mul(q.color, k[2]), br = Mul(q.color, k[3]), bl = Mul(q.color, k[0]);
        // The plain full-screen panel stays the cheapest fill; shapes, turns and fills keep theirs.
        if (rr <= 0 && turn == 0 && fill.mode == gfx::FillMode::None) out.Gradient(r, tl, tr, br, bl);
        else out.RoundGradient(r, rr, tl, tr, br, bl, fill, turn);
      } else if (turn == 0 || fill.mode != gfx::FillMode::None) {
        out.RoundRect(r, rr, q.color, fill);
      } else {
        out.RotatedRoundRect(p.centre, p.size, rr, p.angleDeg, q.color);
      }
    }
  }
  if (clipFill) out.PopClip();
}

gfx::TextAlign HAlign(TextAlign a) {
  switch (a) {
    case TextAlign::UpperLeft: case TextAlign::MiddleLeft: case TextAlign::LowerLeft: return gfx::TextAlign::Left;
    case TextAlign::UpperRight: case TextAlign::MiddleRight: case TextAlign::LowerRight: return gfx::TextAlign::Right;
    default: return gfx::TextAlign::Center;
  }
}
gfx::TextVAlign VAlign(TextAlign a) {
  switch (a) {
    case TextAlign::UpperLeft: case TextAlign::UpperCenter: case TextAlign::UpperRight: return gfx::TextVAlign::Top;
    case TextAlign::LowerLeft: case TextAlign::LowerCenter: case TextAlign::LowerRight: return gfx::TextVAlign::Bottom;
    default: return gfx::TextVAlign::Middle;
  }
}

void DrawText(const UiTextRun& t, const Placed& p, float s, gfx::Font& font, gfx::UiList& out) {
  gfx::TextStyle st;
  const float shrink = t.size.x > 0 ? p.size.x * s / t.size.x : 1;
  // Follows the box's scale as DrawQuad's radius does: 36 pixels at s 1.5, unscaled, is 24 units.
  st.size = t.fontSize / s * shrink;
  st.color = t.color;
  st.outlineColor = t.outlineColor;
  st.outlineWidth = std::min(t.outlineWidth, 0.15f);
  st.charSpacing = t.characterSpacing;
  st.lineSpacing = t.lineSpacing;
  st.align = HAlign(t.alignment);
  st.valign = VAlign(t.alignment);
  st.wrapWidth = t.wordWrap ? p.size.x : 0;
  out.Text(font, t.text, Box(p), st);
}

}  // namespace

namespace {

// Commands [begin, end) of `ui` into `out`, opening and closing scroll clips around them.
void ConvertRange(const UiDrawList& ui, size_t begin, size_t end, float s, const CanvasResources& res,
                  gfx::UiList& out) {
  const float h = float(ui.screenHeight);
  int openClip = -1;
  for (size_t i = begin; i < end; ++i) {
    const UiDrawCommand& cmd = ui.commands[i];
    const bool text = cmd.kind == UiDrawCommand::Kind::Text;
    const int clip = text ? ui.texts[cmd.index].clip : ui.quads[cmd.index].clip;
    // Neighbouring commands with the same clip push it once. Scroll clips replace each other and
    // do not nest, and an index outside `clips` counts as no clip.
    if (clip != openClip) {
      if (openClip >= 0) out.PopClip();
      openClip = clip >= 0 && size_t(clip) < ui.clips.size() ? clip : -1;
      if (openClip >= 0) {
        const UiClipRect& c = ui.clips[size_t(openClip)];
        // yMax is the top edge: with h 800, s 2, yMax 700 and yMin 300, the clip starts at y 50
        // and is 200 high.
        out.PushClip({c.xMin / s, (h - c.yMax) / s, (c.xMax - c.xMin) / s, (c.yMax - c.yMin) / s});
      }
    }
    if (text) {
      const UiTextRun& t = ui.texts[cmd.index];
      // The default font is required even for runs naming their own, since it is dereferenced when
      // the lookup gives null.
      if (t.text.empty() || t.color.a <= 0 || !res.defaultFont) continue;
      gfx::Font* font = res.font ? res.font(t.font, t.fontFaceIndex) : nullptr;
      DrawText(t, Place(t.corners, h, s), s, font ? *font : *res.defaultFont, out);
    } else {
      const UiQuad& q = ui.quads[cmd.index];
      if (q.color.a > 0 || q.gradient) DrawQuad(q, Place(q.corners, h, s), s, res, out);
    }
  }
  if (openClip >= 0) out.PopClip();
}

}  // namespace

void RenderSystem::ConvertUi(const UiDrawList& ui, float s, const CanvasResources& res, gfx::UiList& background,
                             gfx::UiList& overlay) {
  if (s <= 0) s = 1;
  // Clamped so that a background count beyond the list sends everything to the background and
  // leaves the overlay's range empty.
  const size_t split = std::min(ui.backgroundCommands, ui.commands.size());
  ConvertRange(ui, 0, split, s, res, background);
  ConvertRange(ui, split, ui.commands.size(), s, res, overlay);
}

void RenderSystem::ConvertUi(const UiDrawList& ui, float s, gfx::Font* font, gfx::UiList& out) {
  if (s <= 0) s = 1;
  // With both callbacks left empty, every text run uses `font` and sprites fall back to icons or
  // boxes.
  CanvasResources res;
  res.defaultFont = font;
  ConvertRange(ui, 0, ui.commands.size(), s, res, out);
}

}  // namespace plk
