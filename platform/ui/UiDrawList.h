#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace plk {

// What the canvas hands the rendering backend each frame: plain data in window pixels, origin at
// the bottom-left corner, y up (the same space as Input's pointer position). Commands are in
// draw order; later commands cover earlier ones.

enum class UiShape : uint8_t {
  Rect,
  RoundedRect,  // corners rounded by `radius`
  Circle,       // ellipse inscribed in the quad
  Sprite,       // the texture named by `sprite`, tinted
  Icon,         // the built-in vector icon named by `icon`, tinted
};

// Which part of the shape a fill amount keeps, in the quad's own frame (x along corners 0->3,
// y along corners 0->1), so a rotated or pressed element fills the same way.
enum class UiFillMethod : uint8_t {
  None,
  Horizontal,  // the first fillAmount of the width from the origin edge: 0 left, 1 right
  Vertical,    // the first fillAmount of the height from the origin edge: 0 bottom, 1 top
  Radial360,   // a pie about the centre, fillAmount x 360 degrees starting towards the origin
               // (0 bottom, 1 right, 2 top, 3 left), clockwise when fillClockwise
};

enum class TextAlign : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct UiClipRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // window pixels, axis-aligned (a scissor box)
};

// A rectangle that may be rotated and scaled: corners in the order bottom-left, top-left,
// top-right, bottom-right (the order of the element's own unrotated rectangle).
struct UiQuad {
  Vec2 corners[4];
  Vec2 size;  // unrotated width and height in pixels, for shapes and radii
  Color color;
  // Bilinear corner tint, multiplied into `color`; order bottom-left, top-left, top-right, bottom-right.
  bool gradient = false;
  Color cornerColors[4];
  UiShape shape = UiShape::Rect;
  float radius = 0;  // pixels, RoundedRect only
  std::string sprite;
  std::string icon;
  bool tintIcon = false;  // tint the icon by `color` even when it is opaque white
  UiFillMethod fillMethod = UiFillMethod::None;
  float fillAmount = 1;  // 0..1 of the shape shown
  int fillOrigin = 0;
  bool fillClockwise = true;
  int clip = -1;  // index into UiDrawList::clips, -1 for none
};

// A block of text laid out by the renderer inside its rectangle (aligned, wrapped at its width
// when wordWrap); it may overflow the rectangle, only the clip rectangle cuts it.
struct UiTextRun {
  Vec2 corners[4];  // as UiQuad
  Vec2 size;
  std::string text;
  std::string font;       // font file path; empty for the default face
  int fontFaceIndex = 0;  // the face inside a collection (.ttc)
  float fontSize = 36;    // pixels
  Color color;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;      // fraction of the glyph's em, 0..1
  float characterSpacing = 0;  // added between characters, in hundredths of an em
  float lineSpacing = 0;       // added between lines, in hundredths of an em
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wordWrap = true;
  int clip = -1;
};

struct UiDrawCommand {
  enum class Kind : uint8_t { Quad, Text } kind;
  uint32_t index;  // into quads or texts
};

struct UiDrawList {
  int screenWidth = 0, screenHeight = 0;
  std::vector<UiDrawCommand> commands;
  // Commands before this index come from canvases with a negative sortingOrder: they draw behind
  // the 3D scene (the stage's gradient background), the rest over it.
  size_t backgroundCommands = 0;
  std::vector<UiQuad> quads;
  std::vector<UiTextRun> texts;
  std::vector<UiClipRect> clips;

  void Clear() {
    commands.clear();
    backgroundCommands = 0;
    quads.clear();
    texts.clear();
    clips.clear();
  }
  UiQuad& AddQuad() {
    commands.push_back({UiDrawCommand::Kind::Quad, static_cast<uint32_t>(quads.size())});
    return quads.emplace_back();
  }
  UiTextRun& AddText() {
    commands.push_back({UiDrawCommand::Kind::Text, static_cast<uint32_t>(texts.size())});
    return texts.emplace_back();
  }
};

}  // namespace plk
