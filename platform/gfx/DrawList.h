#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/UiList.h"

namespace plk::gfx {

using MeshId = uint32_t;  // 0: none

// Meshes every renderer has from the start, so content can name them before a window exists.
namespace BuiltinMesh {
constexpr MeshId Sphere = 1;     // diameter 1, smooth
constexpr MeshId SphereLow = 2;  // diameter 1, few triangles: for balls, which are small on screen
constexpr MeshId Box = 3;        // 1 x 1 x 1
constexpr MeshId Cylinder = 4;   // diameter 1, height 1, axis y
constexpr MeshId Quad = 5;       // 1 x 1 in xy, facing -z
constexpr MeshId Coin = 6;       // a flat disc with a rim, diameter 1, axis y
// A perfect sphere of diameter 1 traced per pixel: the cheapest way to draw thousands of balls.
// Takes the position and the x scale of its matrix; rotation does not show on a plain ball.
constexpr MeshId Ball = 7;
constexpr MeshId kCount = 7;
}  // namespace BuiltinMesh

// One key light with a fill from the other side, sky/ground ambient and a rim light behind.
struct Lighting {
  Vec3 keyDirection{-0.35f, -0.9f, 0.25f};  // the way the light travels: down, a little left and away
  Color key{1.0f, 0.97f, 0.92f, 1};
  float keyIntensity = 1.05f;
  Vec3 fillDirection{0.6f, -0.2f, 0.3f};
  Color fill{0.55f, 0.62f, 0.85f, 1};
  float fillIntensity = 0.35f;
  Color sky{0.62f, 0.68f, 0.82f, 1};
  Color ground{0.32f, 0.28f, 0.3f, 1};
  Color rim{1, 1, 1, 1};
  float exposure = 1.0f;
  // Shadows of the key light cover a sphere of `shadowRadius` around `shadowCentre` (world).
  float shadowStrength = 0.65f;  // 0 turns them off
  Vec3 shadowCentre{0, 0, 0};
  float shadowRadius = 1.5f;
};

struct MeshItem {
  MeshId mesh = 0;
  Mat4 model;
  Color color;
  Color emission{0, 0, 0, 1};
  float gloss = 0.5f;
  float rim = 0.35f;
  bool transparent = false;
  bool lit = true;
  SkinPattern pattern = SkinPattern::None;
  Color secondColor{1, 1, 1, 1};
  bool castsShadow = true;  // flying confetti and coins do not: a still stage keeps its shadow map
};

// A camera-facing particle. A non-zero `stretch` draws it as a streak along that world vector.
struct Billboard {
  Vec3 position;
  float size = 0.05f;     // world units
  Color color;
  float rotationDeg = 0;
  Vec3 stretch;
  bool additive = false;  // glows add light; smoke and dust blend
};

// Text placed in the world: its centre at `position`, its plane turned by `rotation` (readable
// from a camera looking along +z when the rotation is the identity), or facing the camera.
struct WorldText {
  Font* font = nullptr;
  std::string text;
  Vec3 position;
  Quat rotation;
  float height = 0.1f;  // line height in world units
  Color color{1, 1, 1, 1};
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // fraction of the height
  float charSpacing = 0;   // hundredths of the height
  bool faceCamera = false;
  bool onTop = true;       // not hidden by the geometry in front of it
};

// Everything one frame shows. Filled by the engine each frame; the renderer only reads it.
class DrawList {
 public:
  Camera camera;
  Lighting lighting;
  // Canvas scaling: CanvasSpace::kExpand (the default) always shows the whole reference canvas and
  // adds room along the longer side; 0 keeps the reference width, 1 the height, between blends.
  float canvasMatch = -1;
  UiList background;  // canvas drawing behind the 3D scene (gradients)
  UiList overlay;     // canvas drawing over it (the UI)

  void Clear();
  void AddMesh(MeshId mesh, const Material& material, const Mat4& model);
  void AddMesh(const MeshItem& item) { meshes_.push_back(item); }
  void AddBillboard(const Billboard& b) { billboards_.push_back(b); }
  void AddText(const WorldText& t) { texts_.push_back(t); }

  const std::vector<MeshItem>& Meshes() const { return meshes_; }
  const std::vector<Billboard>& Billboards() const { return billboards_; }
  const std::vector<WorldText>& Texts() const { return texts_; }

 private:
  std::vector<MeshItem> meshes_;
  std::vector<Billboard> billboards_;
  std::vector<WorldText> texts_;
};

// The canvas for a window: reference 1080 x 1920 scaled to the window. Expanding keeps every
// aspect from 0.45 to 0.75 unclipped: 1080 x 2400 on a tall phone, 1440 x 1920 on a tablet.
struct CanvasSpace {
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  float width = kReferenceWidth;    // canvas units across the window
  float height = kReferenceHeight;
  float scale = 1;                  // window pixels per canvas unit

  static constexpr float kExpand = -1;
  static CanvasSpace For(int pixelWidth, int pixelHeight, float match = kExpand);
  Vec2 FromPixels(Vec2 p) const { return {p.x / scale, p.y / scale}; }
  Vec2 ToPixels(Vec2 c) const { return {c.x * scale, c.y * scale}; }
};

}  // namespace plk::gfx
