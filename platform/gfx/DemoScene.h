#pragma once
#include <memory>
#include <vector>

#include "platform/gfx/DrawList.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/Renderer.h"

namespace plk::gfx {

// A self-contained test scene for the drawing backend: a tilted board with pegs and walls, a few
// hundred glossy balls, a glass gate with its label, particles and a canvas overlay with text,
// buttons and icons. Used by the backend's tests, screenshots and benchmark.
class DemoScene {
 public:
  // Needs a renderer for its generated meshes; fonts are optional (no text without them).
  static std::unique_ptr<DemoScene> Create(Renderer* renderer);
  // The frame at `seconds` after the start (particles are stepped there at a fixed rate).
  void Build(DrawList& out, float seconds, int pixelWidth, int pixelHeight);
  // A review sheet of the canvas: every icon large, shapes, fills, gradients and text in the
  // Latin and CJK faces, over a plain background.
  void BuildCanvasSheet(DrawList& out, int pixelWidth, int pixelHeight);
  void SetBallCount(int n) { ballCount_ = n; }
  Font* Latin() { return latin_.get(); }

 private:
  DemoScene() = default;
  void BuildStage(DrawList& out, float seconds);
  void BuildCanvas(DrawList& out, int w, int h);

  std::unique_ptr<Font> latin_;
  TextureId badge_ = 0;  // a generated picture for the image samples
  MeshId board_ = 0, wall_ = 0, peg_ = 0, funnel_ = 0, gate_ = 0, bumper_ = 0;
  int ballCount_ = 240;
  std::vector<ParticleSystem> effects_;
  float effectsTime_ = -1;
};

}  // namespace plk::gfx
