/*
 * Assembles a demo play field from ordinary scene objects. The camera, which also holds the light,
 * is a root of its own; everything else hangs under the tilted stage, so positions are given in
 * the board's plane with -z pointing out towards the camera. Meshes and materials are made once
 * and shared between pieces, which lets the renderer draw them in batches. The stage is returned,
 * so moving it leaves the camera where it is.
 */
#include "platform/render/DemoStage.h"

#include <cmath>
#include <memory>

#include "platform/Scene.h"
#include "platform/gfx/Icons.h"
#include "platform/gfx/MeshShapes.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"

namespace plk {

namespace {

constexpr float kTilt = 25;  // degrees, the board's top leaning away from the camera
const Vec2 kBoard{1.1f, 1.6f};

std::shared_ptr<gfx::Material> Mat(uint32_t rgb, float gloss, float alpha = 1) {
  return std::make_shared<gfx::Material>(gfx::HexColor(rgb, alpha), gloss);
}

GameObject* Piece(Scene& scene, const char* name, GameObject* parent, Vec3 pos, Vec3 scale = {1, 1, 1},
                  Vec3 euler = {}) {
  GameObject* o = scene.CreateObject(name, parent);
  o->SetLocalPosition(pos);
  o->SetLocalScale(scale);
  o->SetLocalEulerAngles(euler);
  return o;
}

}  // namespace

GameObject* BuildDemoStage(Scene& scene, const DemoStageOptions& options) {
  GameObject* camObj = scene.CreateObject("Main Camera");
  camObj->SetPosition({0, 0.1f, -2.75f});
  camObj->SetEulerAngles({3, 0, 0});
  Camera* cam = camObj->AddComponent<Camera>();
  cam->isMain = true;
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 50;
  cam->backgroundColor = gfx::HexColor(0x8FB8FF);
  Light* light = camObj->AddComponent<Light>();
  // The same point as the stage's position below, so the two have to change together or the
  // shadows are centred off the board.
  light->settings.shadowCentre = {0, 0.12f, 0.3f};
  light->settings.shadowRadius = 1.15f;

  GameObject* stage = scene.CreateObject("Stage");
  stage->SetPosition({0, 0.12f, 0.3f});
  stage->SetEulerAngles({kTilt, 0, 0});

  auto boardMesh = std::make_shared<const gfx::MeshData>(gfx::MeshShapes::RoundedBlock({kBoard.x, kBoard.y, 0.05f}, 0.02f));
  // One unit long in y, so that each wall's scale sets its length: 1.6 at the sides and 1.18
  // across the top.
  auto wallMesh = std::make_shared<const gfx::MeshData>(gfx::MeshShapes::RoundedBlock({0.06f, 1.0f, 0.1f}, 0.025f));
  auto gateMesh = std::make_shared<const gfx::MeshData>(gfx::MeshShapes::RoundedBlock({1, 1, 1}, 0.12f, 3));
  auto funnelMesh = std::make_shared<const gfx::MeshData>(gfx::MeshShapes::Funnel(0.34f, 0.09f, 0.22f, 0.012f, 40));

  Piece(scene, "Board", stage, {})->AddComponent<MeshRenderer>(boardMesh, Mat(0xFFFFFF, 0.35f));
  auto wall = Mat(0xFF5A8A, 0.6f);
  for (float x : {-1.0f, 1.0f})
    Piece(scene, "Wall", stage, {x * (kBoard.x / 2 + 0.01f), 0, -0.03f}, {1, kBoard.y, 1})
        ->AddComponent<MeshRenderer>(wallMesh, wall);
  // Turned a quarter about z, so the stretched length runs along x.
  Piece(scene, "Wall", stage, {0, kBoard.y / 2, -0.03f}, {1, kBoard.x + 0.08f, 1}, {0, 0, 90})
      ->AddComponent<MeshRenderer>(wallMesh, wall);

  // Pegs in staggered rows, standing out of the board towards the camera.
  auto peg = Mat(0x5B6CFF, 0.8f);
  GameObject* pegs = Piece(scene, "Pegs", stage, {});
  for (int row = 0; row < 9; ++row) {
    // Nine pegs span x from -0.46 to 0.46, eight from -0.4025 to 0.4025, which shifts every other
    // row by half a gap.
    const int n = row % 2 ? 8 : 9;
    for (int i = 0; i < n; ++i) {
      const float x = (float(i) - float(n - 1) / 2) * 0.115f, y = 0.58f - float(row) * 0.1f;
      // Rows 4 and 5 lie at y = 0.18 and 0.08, on either side of the gate's centre at 0.12.
      if (row >= 4 && row <= 5 && std::fabs(x) < 0.25f) continue;  // room for the gate
      // The quarter turn about x points the cylinder's length out of the board.
      Piece(scene, "Peg", pegs, {x, y, -0.055f}, {0.026f, 0.06f, 0.026f}, {90, 0, 0})
          ->AddComponent<MeshRenderer>(gfx::BuiltinMesh::Cylinder, peg);
    }
  }
  // Turning back by the tilt cancels the stage's own, so the funnel stands upright.
  Piece(scene, "Funnel", stage, {0, -kBoard.y / 2 - 0.12f, -0.2f}, {1, 1, 1}, {-kTilt, 0, 0})
      ->AddComponent<MeshRenderer>(funnelMesh, Mat(0xFF8A3D, 0.8f));

  // A glass gate in its own material copy, glowing, with its value in front.
  GameObject* gate = Piece(scene, "Gate", stage, {0, 0.12f, -0.08f});
  auto* gateBody = Piece(scene, "Body", gate, {}, {0.46f, 0.11f, 0.1f})->AddComponent<MeshRenderer>(gateMesh, peg);
  // The first call to material() splits off a copy, so the edits below leave the pegs, which were
  // given the same material, as they are.
  gfx::Material& glass = gateBody->material();
  glass.SetColor("_Color", gfx::HexColor(0x4FE3FF, 0.5f));
  glass.SetColor("_EmissionColor", gfx::HexColor(0x1A7FA8));
  glass.SetFloat("_Glossiness", 0.9f);
  glass.transparent = true;
  TextMesh* label = Piece(scene, "Label", gate, {0, 0, -0.06f})->AddComponent<TextMesh>("2x", 0.11f);
  label->outlineColor = gfx::HexColor(0x0A6E8C);
  label->outlineWidth = 0.12f;

  // Balls on a packed lattice so none overlap; past one layer's worth they stack towards the camera.
  const uint32_t colors[] = {0xFF3B5C, 0xFFD23F, 0x3FA7FF, 0x39D98A, 0xB46BFF, 0xFF8A3D};
  std::shared_ptr<gfx::Material> ballMats[6];
  for (int i = 0; i < 6; ++i) {
    ballMats[i] = Mat(colors[i], 0.9f);
    ballMats[i]->SetFloat("_RimPower", 0.5f);
  }
  std::vector<Vec2> spots;
  // Rows lie 0.866 of the spacing apart, the height of an equilateral triangle, so neighbours in
  // the next row are also about 0.054 away, just over the ball scale of 0.05.
  const float s = 0.054f, rowH = s * 0.866f;
  for (int row = 0; row < 31; ++row)
    for (int col = 0; col < 20; ++col) {
      Vec2 p{-0.515f + float(col) * s + (row % 2 ? s / 2 : 0), -0.745f + float(row) * rowH};
      // Leaves out spots past the right edge and around the gate. In odd rows the last column
      // would fall at x = 0.538, so those rows hold one ball fewer.
      if (p.x > 0.52f || (std::fabs(p.y - 0.12f) < 0.08f && std::fabs(p.x) < 0.27f)) continue;
      spots.push_back(p);
    }
  GameObject* balls = Piece(scene, "Balls", stage, {});
  for (int i = 0; i < options.balls; ++i) {
    // Spots fill from the bottom row upwards and start over once used up, one layer further out.
    // The default 240 balls fit in the first layer.
    const Vec2 p = spots[size_t(i) % spots.size()];
    const int layer = i / int(spots.size());
    // The colour steps by one per ball and shifts by one more every five: ball 4 gets 28 % 6 = 4
    // and ball 5 gets 36 % 6 = 0.
    Piece(scene, "Ball", balls, {p.x, p.y, -0.052f - float(layer) * 0.046f}, {0.05f, 0.05f, 0.05f})
        ->AddComponent<MeshRenderer>(gfx::BuiltinMesh::Ball, ballMats[(i * 7 + i / 5) % 6]);
  }

  if (options.effects) {
    auto* sparks = Piece(scene, "Sparks", gate, {0, 0, -0.02f})->AddComponent<ParticleEmitter>(ParticlePreset::Sparks);
    sparks->SetLoop(true);
    sparks->SetEmissionRate(30);
    sparks->playOnAwake = true;
    auto* confetti = Piece(scene, "Confetti", stage, {0, 0.6f, -0.4f})->AddComponent<ParticleEmitter>(ParticlePreset::Confetti);
    confetti->playOnAwake = true;
  }
  return stage;
}

}  // namespace plk
