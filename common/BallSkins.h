#pragma once
#include <memory>

#include "platform/Math.h"

namespace plk {
class GameObject;
namespace gfx {
class Material;
}
}  // namespace plk

// The looks of the 36 ball skins: each a model of diameter 1 (a glossy body plus, for some, bands,
// spots, spikes or a ring) with materials shared by every ball, so a thousand balls of one skin
// draw as a few instanced batches.
class BallSkins {
 public:
  static constexpr int kCount = 36;
  // Builds the model of skin `id` as a child of `ball`; its body's MeshRenderer is on the child.
  static plk::GameObject* BuildModel(int id, plk::GameObject& ball);
  // Turns a model built here into skin `id` in place: the body's material, and the decoration's
  // renderer (added when first needed, disabled for a plain skin). `black` draws it all in
  // Blackness().
  static void Dress(plk::GameObject& model, int id, bool black = false);
  // The material "blackness": every skin shown in flat black.
  static const std::shared_ptr<plk::gfx::Material>& Blackness();
  // The body and decoration colours of skin `id`, for flat drawings of it on screens.
  static plk::Color BodyColor(int id);
  static plk::Color DecoColor(int id);  // the body colour when the skin has no decoration
  static bool HasDeco(int id);
};
