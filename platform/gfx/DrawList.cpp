#include "platform/gfx/DrawList.h"

#include <algorithm>
#include <cmath>

namespace plk::gfx {

void DrawList::Clear() {
  meshes_.clear();
  billboards_.clear();
  texts_.clear();
  background.Clear();
  overlay.Clear();
}

void DrawList::AddMesh(MeshId mesh, const Material& m, const Mat4& model) {
  MeshItem it;
  it.mesh = mesh;
  it.model = model;
  it.color = m.Albedo();
  it.emission = m.Emission();
  it.gloss = m.Glossiness();
  it.rim = m.Rim();
  it.transparent = m.transparent;
  it.castsShadow = !m.transparent;  // glass lets the key light through
  it.lit = m.lit;
  it.pattern = m.pattern;
  it.secondColor = m.GetColor("_SecondColor");
  meshes_.push_back(it);
}

CanvasSpace CanvasSpace::For(int pw, int ph, float match) {
  CanvasSpace c;
  if (pw <= 0 || ph <= 0) return c;
  // Blend the width and height fits in log space, so halfway means the geometric mean.
  float sw = float(pw) / kReferenceWidth, sh = float(ph) / kReferenceHeight;
  if (match < 0) {
    c.scale = std::min(sw, sh);
  } else {
    float m = Clamp01(match);
    c.scale = std::exp2(std::log2(sw) * (1 - m) + std::log2(sh) * m);
  }
  c.width = float(pw) / c.scale;
  c.height = float(ph) / c.scale;
  return c;
}

}  // namespace plk::gfx
