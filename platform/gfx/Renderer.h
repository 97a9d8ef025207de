#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/DrawList.h"
#include "platform/gfx/MeshData.h"
#include "platform/gfx/Window.h"

namespace plk::gfx {

struct RenderStats {
  int drawCalls = 0;      // GL draw calls of the last frame
  int meshInstances = 0;  // mesh items drawn (balls, pieces, confetti, coins)
  int triangles = 0;
  int billboards = 0;
  int canvasQuads = 0;    // background + overlay + world text quads
  bool shadowMapDrawn = false;  // false when shadows are off or the casters stood still since the last map
  double cpuMs = 0;       // time spent in Render() on the CPU side, submission included
  // With RenderSettings::profilePasses: CPU ms of each pass over all the process's threads (a
  // software renderer's drawing included), the GPU waited for at its end.
  enum Pass { kBackground, kShadow, kOpaque, kTransparent, kOverlay, kResolve, kPassCount };
  double passMs[kPassCount] = {};
};

struct RenderSettings {
  int msaaSamples = 4;  // 0 or 1 turns multisampling off (cheaper on software renderers)
  int shadowMapSize = 1024;  // texels per side of the key light's shadow map; 0: no shadows
  // Waits for the GPU after each pass to time it (RenderStats::passMs); for measuring only, as
  // the waits cost the overlap of submission and drawing.
  bool profilePasses = false;
  // Without multisampling, an on-screen window's frame is drawn straight into its back buffer,
  // sparing a full-screen copy; ReadPixels and Screenshot then need RenderToTarget first.
  bool drawToWindow = false;
};

// Draws DrawLists with OpenGL 3.3 core or ES 3.0 (one shader dialect each). Needs the window's
// context current on this thread; destroy it before its window.
class Renderer {
 public:
  // Null (and one log line) when the shaders or the frame targets cannot be made.
  static std::unique_ptr<Renderer> Create(Window& window, const RenderSettings& settings = {});
  ~Renderer();

  MeshId CreateMesh(const MeshData& mesh);
  void UpdateMesh(MeshId id, const MeshData& mesh);
  void DestroyMesh(MeshId id);  // built-in meshes stay
  TextureId CreateTexture(const uint8_t* rgba, int width, int height);
  // PNG or JPEG; 0 and one log line when it cannot be read.
  TextureId LoadTexture(const std::string& path);
  void DestroyTexture(TextureId id);

  // Draws the frame into the window's back buffer (or the offscreen target); Window::Present shows it.
  void Render(const DrawList& frame);
  // Draws the frame into the offscreen target alone, for ReadPixels after a frame drawn straight
  // into the window (RenderSettings::drawToWindow).
  void RenderToTarget(const DrawList& frame);
  bool DrawsToWindow() const;
  const RenderStats& Stats() const;
  // Waits until the GPU has drawn everything submitted (timing and benchmarks).
  void Finish();

  // The last rendered frame, top row first.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
  bool Screenshot(const std::string& pngPath);

  struct Impl;

 private:
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plk::gfx
