#include "playfield/BoardPalette.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

constexpr plk::Color Rgb(int hex) {
  return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, 1};
}

// face, rim (the board's base), pieces, contrast (hazard stripes); the key light and the tone curve pale a matte face a lot,
// so the albedos are deep. The table is in docs/art.md.
const BoardPalette kPalettes[] = {
    {"candy", Rgb(0xFF7FAE), Rgb(0xB8245C), Rgb(0xD6306E), Rgb(0x2A0618)},
    {"peach", Rgb(0xFF9A6B), Rgb(0x8A2E14), Rgb(0xB5412A), Rgb(0x2B0C04)},
    {"ice", Rgb(0x7FAAFF), Rgb(0x2448B8), Rgb(0x3466E0), Rgb(0x0A1240)},
    {"lavender", Rgb(0xA48CFF), Rgb(0x4A2EB8), Rgb(0x6A48E6), Rgb(0x170A45)},
    {"mint", Rgb(0x6FD9AE), Rgb(0x0E7A5A), Rgb(0x16A079), Rgb(0x032A1E)},
    {"lilac", Rgb(0xD98CFF), Rgb(0x8424B0), Rgb(0xA83ADB), Rgb(0x2A0840)},
};
enum { kCandy, kPeach, kIce, kLavender, kMint, kLilac };

// Design number to palette, chosen against each design's sky.
const int kByDesign[] = {
    kCandy,     // 0 blue sky
    kPeach,     // 1 mint
    kIce,       // 2 sunset orange
    kPeach,     // 3 violet
    kIce,       // 4 rose
    kPeach,     // 5 pale blue
    kLavender,  // 6 amber
    kMint,      // 7 violet
    kIce,       // 8 magenta
    kPeach,     // 9 violet
    kCandy,     // 10 pale blue
    kLavender,  // 11 yellow
    kCandy,     // 12 green
    kPeach,     // 13 slate blue
    kMint,      // 14 pink
    kIce,       // 15 orange
    kMint,      // 16 purple
    kIce,       // 17 red
};

float HueDistance(float a, float b) {
  float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

}  // namespace

float BoardPalettes::Hue(const plk::Color& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
  if (d <= 1e-5f) return 0;
  float h = hi == c.r ? std::fmod((c.g - c.b) / d, 6.0f) : hi == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

int BoardPalettes::DesignOf(const std::string& path) {
  const std::string prefix = "World";
  if (path.compare(0, prefix.size(), prefix) != 0) return -1;
  size_t i = prefix.size(), j = i;
  while (j < path.size() && std::isdigit(static_cast<unsigned char>(path[j]))) ++j;
  if (j == i || j + 1 != path.size() || path[j] < 'a' || path[j] > 'c') return -1;
  return std::atoi(path.substr(i, j - i).c_str());
}

const BoardPalette& BoardPalettes::For(const std::string& stagePath, const plk::Color& skyBottom) {
  const int design = DesignOf(stagePath);
  if (design >= 0 && design < static_cast<int>(std::size(kByDesign))) return kPalettes[kByDesign[design]];
  const float sky = Hue(skyBottom);
  const BoardPalette* best = &kPalettes[0];
  for (const BoardPalette& p : kPalettes)
    if (HueDistance(Hue(p.face), sky) > HueDistance(Hue(best->face), sky)) best = &p;
  return *best;
}
