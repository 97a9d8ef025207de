/*
 * Turns a skin id into something to draw: a row of a fixed table gives colours and a decoration
 * kind, from which each skin gets a body material, a decoration material and at most one
 * decoration mesh. These are built together at the first dressing and shared by the models dressed
 * afterwards. A model carries its body renderer first and, once a decorated skin has needed it, a
 * second one; redressing tells the two apart by that order and swaps what they point at. The
 * colour queries read the table directly and build nothing.
 */
#include "common/BallSkins.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/MeshData.h"
#include "platform/gfx/MeshShapes.h"
#include "platform/render/MeshRenderer.h"

using plk::Color;
using plk::GameObject;
using plk::Vec3;
using plk::gfx::Material;
using plk::gfx::MeshData;

namespace {

// Each kind picks a case in DecoMesh; None yields no mesh, which Dress takes as the sign to hide
// the second renderer.
enum class Deco { None, Seams, Band, Bands, Spots, Spikes, Ring, Stripes };

// One row of kLooks. The row's position is the skin id, so moving a row changes the look of the
// ids it passes.
struct SkinLook {
  uint32_t body;      // RGB
  float gloss;        // 0 matte .. 1 mirror
  float rim;          // edge light
  uint32_t emission;  // RGB glow, 0 for none
  Deco deco;
  uint32_t decoColor;
  int decoCount;  // spots, spikes or stripes
};

// Looks by id; the labels of the catalogue only hint at them. A decoration is merged into one
// mesh per skin and drawn by a second renderer on the skin's model.
const SkinLook kLooks[BallSkins::kCount] = {
    {0xE8262B, 0.85f, 0.35f, 0, Deco::None, 0, 0},                   // red
    {0x2D6CF0, 0.85f, 0.35f, 0, Deco::None, 0, 0},                   // blue
    {0x2FBF4A, 0.85f, 0.35f, 0, Deco::None, 0, 0},                   // green
    {0xC9CED6, 1.00f, 0.80f, 0, Deco::None, 0, 0},                   // silver
    {0xF2B51D, 1.00f, 0.70f, 0x3A2400, Deco::None, 0, 0},            // gold
    {0xFFF6C8, 0.60f, 0.90f, 0xFFE680, Deco::None, 0, 0},            // light
    {0x17151C, 0.95f, 0.90f, 0, Deco::None, 0, 0},                   // dark
    {0xE86A1C, 0.30f, 0.20f, 0, Deco::Seams, 0x2A1408, 0},           // basketball
    {0xF5F2EA, 0.30f, 0.20f, 0, Deco::Seams, 0xD0202A, 0},           // baseball
    {0x3B3F48, 0.90f, 0.60f, 0, Deco::Spikes, 0xD8DCE4, 14},         // spike
    {0xF5F5F5, 0.90f, 0.40f, 0, Deco::Band, 0xE8262B, 0},            // pool stripe
    {0xFF3FA4, 0.70f, 0.90f, 0xB0105A, Deco::None, 0, 0},            // neon pink
    {0x3A0A05, 0.50f, 0.60f, 0xFF4A10, Deco::Stripes, 0xFF9A20, 4},  // lava
    {0xBFEFFF, 1.00f, 0.95f, 0x103040, Deco::None, 0, 0},            // ice
    {0x1F6FE0, 0.70f, 0.40f, 0, Deco::Spots, 0x3DBA4E, 6},           // planet earth
    {0x111111, 0.95f, 0.50f, 0, Deco::Spots, 0xF5F5F5, 1},           // eight ball
    {0xF5F5F5, 0.80f, 0.30f, 0, Deco::Bands, 0x2D6CF0, 0},           // beach ball
    {0xD6F03A, 0.20f, 0.20f, 0, Deco::Seams, 0xF5F5F5, 0},           // tennis
    {0xE4E8EE, 1.00f, 1.00f, 0x202428, Deco::None, 0, 0},            // chrome
    {0xB00020, 0.95f, 0.80f, 0x600010, Deco::None, 0, 0},            // ruby
    {0x0E9F5A, 0.95f, 0.80f, 0x04502A, Deco::None, 0, 0},            // emerald
    {0x1432C8, 0.95f, 0.80f, 0x081860, Deco::None, 0, 0},            // sapphire
    {0x7A2EC8, 0.90f, 0.70f, 0x300A60, Deco::Spikes, 0xE0C0FF, 10},  // amethyst star
    {0xB8683A, 1.00f, 0.60f, 0, Deco::None, 0, 0},                   // copper
    {0x08080C, 1.00f, 0.40f, 0, Deco::Stripes, 0x6030A0, 3},         // obsidian
    {0xFF3030, 0.80f, 0.40f, 0, Deco::Bands, 0xFFE020, 0},           // rainbow
    {0xF4EEE6, 0.90f, 0.95f, 0x201C18, Deco::None, 0, 0},            // pearl
    {0xF7F7F7, 0.40f, 0.30f, 0, Deco::Spots, 0x151515, 12},          // soccer
    {0xF2F2F2, 0.40f, 0.30f, 0, Deco::Bands, 0x2050D0, 0},           // volleyball
    {0xF8F8F8, 0.90f, 0.30f, 0, Deco::Spots, 0x2A8FE0, 1},           // eyeball
    {0x2E9A34, 0.60f, 0.30f, 0, Deco::Stripes, 0x0E4A14, 6},         // watermelon
    {0xE0A86A, 0.60f, 0.40f, 0, Deco::Ring, 0xF2D8A8, 0},            // ringed planet
    {0xD8DCE0, 1.00f, 1.00f, 0x303840, Deco::Spots, 0xFFFFFF, 16},   // disco
    {0x1C2A6A, 1.00f, 0.50f, 0, Deco::Spots, 0x05060C, 3},           // bowling
    {0xA8A8A8, 0.20f, 0.30f, 0, Deco::Spots, 0x707070, 8},           // moon
    {0xFFD21A, 0.80f, 0.90f, 0xFF9A00, Deco::Spikes, 0xFFF080, 8},   // star
};

// Splits 0xRRGGBB into channels from 0 to 1: 0xE8262B gives 232/255, 38/255 and 43/255, about
// 0.91, 0.15 and 0.17.
Color Rgb(uint32_t hex, float a = 1) {
  return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, a};
}

std::shared_ptr<Material> MakeMaterial(uint32_t body, float gloss, float rim, uint32_t emission) {
  auto m = std::make_shared<Material>(Rgb(body), gloss);
  m->SetFloat("_RimPower", rim);
  if (emission) m->SetColor("_EmissionColor", Rgb(emission));
  return m;
}

// Spins a profile of (radius, height) points about the y axis; a point {0.512, 0} becomes a circle
// just outside the ball's radius of 0.5.
std::shared_ptr<const MeshData> Lathed(const std::vector<plk::Vec2>& profile, int segments) {
  plk::gfx::MeshBuilder b;
  b.Lathe(profile, segments);
  return std::make_shared<MeshData>(b.Take());
}

// Points spread evenly over the sphere (a golden-angle spiral), as Euler turns of +y onto them.
Vec3 SpreadTurn(int i, int n) {
  // The half step keeps points off the poles: for n = 3 the heights are 0.667, 0 and -0.667,
  // pitched about 48, 90 and 132 degrees. A lone point would land on the equator by that formula,
  // so it is put at the top instead.
  float y = n == 1 ? 1.0f : 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
  float yaw = static_cast<float>(i) * 137.508f;
  // acos gives NaN outside -1 to 1, so the clamp absorbs any rounding error.
  float pitch = std::acos(std::clamp(y, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
  return {pitch, yaw, 0};
}

// Every decoration of one skin merged into one mesh, so a ball is one object per skin.
std::shared_ptr<const MeshData> DecoMesh(const SkinLook& look) {
  // The basic shapes are made once, on the first call, and copied into each skin's mesh as often
  // as it needs them.
  static const auto band = Lathed({{0.505f, -0.09f}, {0.512f, 0}, {0.505f, 0.09f}}, 28);
  static const auto thinBand = Lathed({{0.504f, -0.025f}, {0.508f, 0}, {0.504f, 0.025f}}, 28);
  static const auto spike = Lathed({{0.09f, 0}, {0.09f, 0}, {0, 0.2f}}, 8);
  // The cap's middle stands 0.008 above the surface, while its edge lies about 0.497 from the
  // centre, just inside the ball, so no gap shows under the rim.
  static const auto spot = Lathed({{0, 0.508f}, {0.09f, 0.5f}, {0.13f, 0.48f}}, 12);
  static const auto ring = Lathed({{0.62f, 0}, {0.85f, 0.01f}, {0.85f, 0.01f}, {0.62f, 0}}, 36);
  plk::gfx::MeshBuilder b;
  auto add = [&b](const MeshData& part, const Vec3& euler, const Vec3& offset = {}) {
    b.Append(part, plk::Mat4::TRS(offset, plk::Quat::Euler(euler), {1, 1, 1}));
  };
  const int n = look.decoCount;
  switch (look.deco) {
    case Deco::None:
      return nullptr;
    case Deco::Band:
      add(*band, {0, 0, 0});
      break;
    case Deco::Seams:
      // One level circle and two upright ones, mutually at right angles.
      add(*thinBand, {0, 0, 0});
      add(*thinBand, {90, 0, 0});
      add(*thinBand, {0, 0, 90});
      break;
    case Deco::Bands:
      // Rolled by 90 degrees, a band stands upright and passes through both poles; the yaws then
      // space three of them evenly.
      for (float yaw : {0.0f, 60.0f, 120.0f}) add(*band, {0, yaw, 90});
      break;
    case Deco::Stripes:
      // An upright hoop covers both sides of the ball, so half a turn is shared out: 4 stripes
      // stand at 0, 45, 90 and 135 degrees. A full turn would lay hoops on top of each other.
      for (int i = 0; i < n; ++i)
        add(*thinBand, {0, 180.0f * static_cast<float>(i) / static_cast<float>(n), 90});
      break;
    case Deco::Spots:
      for (int i = 0; i < n; ++i) add(*spot, SpreadTurn(i, n));
      break;
    case Deco::Spikes:
      for (int i = 0; i < n; ++i) {
        Vec3 turn = SpreadTurn(i, n);
        // The offset is the spike's own direction times 0.45, which sinks the base into the ball
        // and leaves the tip at 0.65 from the centre.
        add(*spike, turn, plk::Quat::Euler(turn) * Vec3{0, 0.45f, 0});
      }
      break;
    case Deco::Ring:
      add(*ring, {20, 0, 0});
      break;
  }
  return std::make_shared<const MeshData>(b.Take());
}

// Three lists indexed by skin id, so each row of kLooks must add one entry to all of them, even if
// it is a null mesh.
struct SharedParts {
  std::vector<std::shared_ptr<Material>> body, deco;
  std::vector<std::shared_ptr<const MeshData>> decoMesh;
};

const SharedParts& Parts() {
  static const SharedParts parts = [] {
    SharedParts p;
    for (const SkinLook& l : kLooks) {
      p.body.push_back(MakeMaterial(l.body, l.gloss, l.rim, l.emission));
      // The decoration glows in its own colour when the body glows, and not at all otherwise.
      p.deco.push_back(MakeMaterial(l.decoColor, l.gloss, l.rim, l.emission ? l.decoColor : 0));
      p.decoMesh.push_back(DecoMesh(l));
    }
    return p;
  }();
  return parts;
}

}  // namespace

GameObject* BallSkins::BuildModel(int id, GameObject& ball) {
  GameObject* model = plk::Scene::Current()->CreateObject("skin", &ball);
  // The plain body is the renderer's per-pixel ball: the cheapest way to draw thousands.
  model->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Ball);
  // Dress returns early on a model without a body renderer, so that one has to be added first. It
  // also replaces the name "skin" with one like "skin7".
  Dress(*model, id);
  return model;
}

void BallSkins::Dress(GameObject& model, int id, bool black) {
  const SharedParts& parts = Parts();
  // Ids out of range take the nearest skin: -1 becomes 0 and 40 becomes 35.
  id = std::clamp(id, 0, kCount - 1);
  plk::MeshRenderer* body = nullptr;
  plk::MeshRenderer* deco = nullptr;
  for (const auto& c : model.components()) {
    // Exact type: only this file adds renderers to a model, the body first.
    const plk::Component& component = *c;
    if (typeid(component) != typeid(plk::MeshRenderer)) continue;
    (body ? deco : body) = static_cast<plk::MeshRenderer*>(c.get());
  }
  // Nothing has been changed yet at this point, so a model without a body keeps its name too.
  if (!body) return;
  model.SetName("skin" + std::to_string(id));
  body->SetSharedMaterial(black ? Blackness() : parts.body[id]);
  if (!parts.decoMesh[id]) {
    // Disabled rather than removed, so the next decorated skin can use the same renderer again.
    if (deco) deco->SetEnabled(false);
    return;
  }
  if (!deco) deco = model.AddComponent<plk::MeshRenderer>();
  deco->SetMeshData(parts.decoMesh[id]);
  deco->SetSharedMaterial(black ? Blackness() : parts.deco[id]);
  // An earlier plain skin may have switched this renderer off.
  deco->SetEnabled(true);
}

// One material serves every blackened body and decoration, so a change to it shows on all of them
// at once.
const std::shared_ptr<Material>& BallSkins::Blackness() {
  static const std::shared_ptr<Material> black = [] {
    auto m = std::make_shared<Material>(Color{0.02f, 0.02f, 0.025f, 1}, 0.2f);
    m->SetFloat("_RimPower", 0.1f);
    return m;
  }();
  return black;
}

Color BallSkins::BodyColor(int id) { return Rgb(kLooks[std::clamp(id, 0, kCount - 1)].body); }

// Uses the same clamping as Dress, so a flat drawing and a model agree on the skin for any id.
Color BallSkins::DecoColor(int id) {
  const SkinLook& l = kLooks[std::clamp(id, 0, kCount - 1)];
  return Rgb(l.deco == Deco::None ? l.body : l.decoColor);
}

bool BallSkins::HasDeco(int id) { return kLooks[std::clamp(id, 0, kCount - 1)].deco != Deco::None; }
