#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/DrawList.h"
#include "platform/gfx/MeshData.h"
#include "platform/ui/UiDrawList.h"

namespace plk {

class GameObject;
class Scene;
namespace gfx { class Font; class Renderer; }

struct RenderSystemStats {
  int meshItems = 0;      // mesh renderers drawn
  int batches = 0;        // runs of one mesh and one material: the instanced draw calls to expect
  int billboards = 0;
  int texts = 0;
  int canvasCommands = 0;
};

// Turns the active scene into a gfx::DrawList each frame: mesh renderers (inactive objects and
// disabled renderers skipped, items ordered by mesh then material so they instance), particle
// emitters, world texts, the main camera and the scene light, then the canvas as the overlay.
// Works without GL: generated meshes get stand-in ids until a renderer is attached.
class RenderSystem {
 public:
  RenderSystem();
  ~RenderSystem();

  // Generated meshes are uploaded to this renderer (null: headless ids only). Call again after the
  // renderer is replaced; meshes are re-uploaded on their next draw.
  void AttachRenderer(gfx::Renderer* renderer);
  // Font for world texts without their own, and for canvas text runs.
  void SetDefaultFont(gfx::Font* font);
  gfx::Font* defaultFont() const { return font_; }
  // Installs TextMeasure with this font's real metrics (and restores the estimate on Reset).
  static void InstallTextMeasure(gfx::Font* font);

  // Fills `out` for the drawable size; clears it first.
  void Build(Scene& scene, int pixelWidth, int pixelHeight, gfx::DrawList& out);
  const RenderSystemStats& stats() const { return stats_; }

  // The id a generated mesh draws with (uploads it once per renderer).
  gfx::MeshId MeshIdFor(const std::shared_ptr<const gfx::MeshData>& data);

  // Canvas draw list (window pixels, bottom-left origin) to the renderer's 2D list (canvas units of
  // `pixelsPerUnit` window pixels, top-left, y down). Text runs use `font` (none: no text); icons
  // map by name; sprites draw as their tinted rectangle until textures are named.
  static void ConvertUi(const UiDrawList& ui, float pixelsPerUnit, gfx::Font* font, gfx::UiList& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  gfx::Font* font_ = nullptr;
  RenderSystemStats stats_;
};

}  // namespace plk
