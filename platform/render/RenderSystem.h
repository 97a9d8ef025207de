#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/TextTarget.h"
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

// What the canvas adapter looks up by name while it converts a frame.
struct CanvasResources {
  gfx::Font* defaultFont = nullptr;  // text runs without a font of their own; none: no text at all
  // A text run's own font file and face; null (or a null answer): the default font.
  std::function<gfx::Font*(const std::string& file, int face)> font;
  // The texture a sprite name stands for; null (or 0): the built-in icon of that name, if any,
  // else the sprite's tinted rectangle.
  std::function<gfx::TextureId(const std::string& sprite)> texture;
};

// Turns the active scene into a gfx::DrawList each frame: mesh renderers (inactive objects and
// disabled renderers skipped, items ordered by mesh then material so they instance), particle
// emitters, world texts, the main camera and the scene light, then the canvases: those with a
// negative sortingOrder into the background list (behind the scene), the others into the overlay.
// Works without GL: generated meshes get stand-in ids until a renderer is attached.
class RenderSystem {
 public:
  RenderSystem();
  ~RenderSystem();

  // Generated meshes are uploaded to this renderer (null: headless ids only). Call again after the
  // renderer is replaced; meshes are re-uploaded on their next draw.
  void AttachRenderer(gfx::Renderer* renderer);
  // Font for world texts without their own, and for canvas text runs without their own.
  void SetDefaultFont(gfx::Font* font);
  gfx::Font* defaultFont() const { return font_; }
  // Added to every font a text run names, for the characters it lacks (the CJK face).
  void SetFallbackFace(const FontFace& face) { fallback_ = face; }
  // Installs TextMeasure with this font's real metrics (and restores the estimate on Reset).
  static void InstallTextMeasure(gfx::Font* font);
  // Installs TextMeasure with each text's own font, the default font for the rest. The installed
  // measure refers to this system: install the estimate again (InstallTextMeasure(nullptr)) before
  // it goes.
  void InstallTextMeasure();

  // A text run's font: the default for an empty file or the default's own file, else the file's
  // face loaded once and kept while texts use it; the default when the file cannot be loaded.
  gfx::Font* FontFor(const std::string& file, int face);
  // The texture of a sprite name (assets/sprites/NAME.png or .jpg), loaded once; 0 without a
  // renderer or a file.
  gfx::TextureId SpriteTexture(const std::string& name);
  static std::string SpritePath(const std::string& name);  // empty when there is no such file

  // Fills `out` for the drawable size; clears it first.
  void Build(Scene& scene, int pixelWidth, int pixelHeight, gfx::DrawList& out);
  const RenderSystemStats& stats() const { return stats_; }

  // The id a generated mesh draws with (uploads it once per renderer).
  gfx::MeshId MeshIdFor(const std::shared_ptr<const gfx::MeshData>& data);

  // Canvas draw list (window pixels, bottom-left origin) to the renderer's 2D lists (canvas units
  // of `pixelsPerUnit` window pixels, top-left, y down): the list's background commands into
  // `background`, the rest into `overlay`. Icons map by name, sprites as CanvasResources says.
  static void ConvertUi(const UiDrawList& ui, float pixelsPerUnit, const CanvasResources& resources,
                        gfx::UiList& background, gfx::UiList& overlay);
  // Every command into `out`, text runs in `font` (none: no text), sprites as rectangles or icons.
  static void ConvertUi(const UiDrawList& ui, float pixelsPerUnit, gfx::Font* font, gfx::UiList& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  gfx::Font* font_ = nullptr;
  FontFace fallback_;
  RenderSystemStats stats_;
};

}  // namespace plk
