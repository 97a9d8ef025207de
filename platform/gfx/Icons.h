#pragma once
#include "platform/gfx/UiList.h"

namespace plk::gfx {

// 0xRRGGBB as a colour, the way the art direction writes its palette.
inline Color HexColor(uint32_t rgb, float a = 1) {
  return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, a};
}

enum class Icon { Coin, Key, Chest, Present, Gear, SoundOn, SoundOff, Vibration, RemoveAds, Video, HandPointer };

// Draws a procedural icon filling a square of `size` canvas units around `centre`. In its own
// colours by default; with `tint` in that one colour (white glyphs on coloured buttons).
// `font` is used for the lettering of RemoveAds; without one it shows a crossed-out screen.
void DrawIcon(UiList& list, Icon icon, Vec2 centre, float size, const Color* tint = nullptr, Font* font = nullptr);

}  // namespace plk::gfx
