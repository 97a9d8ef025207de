#include "playfield/StageBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/MeshShapes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"
#include "playfield/BoardPalette.h"
#include "playfield/StageLoader.h"
#include "playfield/World.h"

using plk::GameObject;
using plk::Vec3;

namespace {

constexpr float kFunnelGuard = 0.16f;  // stage units above the rim
constexpr float kDishGuard = 0.2f;
constexpr float kDishLip = 0.06f;            // of the radius: the dish mesh's rolled lip
constexpr float kDishGoalAboveRim = 0.03f;   // stage units: a ball resting on the lip still overlaps
constexpr float kGateLabel = 0.14f;          // stage units: the gate's value label, line height
constexpr int kPreciousGate = 100;           // and up: a gold-white label and glints
constexpr float kKeyLook = 1.4f;             // the key is drawn larger than its trigger, to read from afar

std::map<std::string, StageBuilder::Attacher>& Attachers() {
  static std::map<std::string, StageBuilder::Attacher> a;
  return a;
}

plk::PhysicsMaterial PhysicsFor(Finish f) {
  switch (f) {
    case Finish::Matte:
      return {0.4f, 0.2f};
    case Finish::Glossy:
      return {0.2f, 0.3f};
    case Finish::Rubber:
      return {0.6f, 0.8f};
    case Finish::Ice:
      return {0.02f, 0.1f};
    case Finish::Glass:
      return {0.2f, 0.3f};
  }
  return {};
}

// One shared material per colour and finish, so a stage draws in few batches.
std::shared_ptr<plk::gfx::Material> MaterialFor(const plk::Color& c, Finish f) {
  static std::map<std::string, std::shared_ptr<plk::gfx::Material>> cache;
  char key[64];
  std::snprintf(key, sizeof key, "%.3f %.3f %.3f %.3f %d", c.r, c.g, c.b, c.a, static_cast<int>(f));
  auto& m = cache[key];
  if (m) return m;
  float gloss = f == Finish::Matte ? 0.2f : f == Finish::Rubber ? 0.35f : f == Finish::Ice ? 0.95f : 0.7f;
  m = std::make_shared<plk::gfx::Material>(c, gloss);
  if (f == Finish::Glass) {
    m->SetColor("_Color", {c.r, c.g, c.b, 0.35f});
    m->transparent = true;
  }
  return m;
}

std::shared_ptr<const plk::gfx::MeshData> Shared(plk::gfx::MeshData m) {
  return std::make_shared<const plk::gfx::MeshData>(std::move(m));
}

std::shared_ptr<const plk::PhysicsMesh> PhysicsMesh(const plk::gfx::MeshData& m, const Vec3& offset = {}) {
  auto p = std::make_shared<plk::PhysicsMesh>();
  p->vertices.reserve(m.vertices.size());
  for (const auto& v : m.vertices) p->vertices.push_back(v.position + offset);
  p->indices = m.indices;
  p->closed = m.closed;
  return p;
}

GameObject* Child(GameObject& parent, const std::string& name) {
  return plk::Scene::Current()->CreateObject(name, &parent);
}

void AddBox(GameObject& o, const Vec3& size, const Vec3& centre, const PieceDef& d, bool collide,
            bool trigger) {
  auto* r = o.AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, MaterialFor(d.color, d.finish));
  r->meshScale = size;
  r->meshOffset = centre;
  if (!collide) return;
  auto* c = o.AddComponent<plk::BoxCollider>();
  c->SetSize(size);
  c->SetCenter(centre);
  c->SetIsTrigger(trigger);
  if (!trigger) c->SetMaterial(PhysicsFor(d.finish));
}

void AddMesh(GameObject& o, plk::gfx::MeshData mesh, const Vec3& offset, const PieceDef& d, bool convex) {
  auto shared = Shared(std::move(mesh));
  auto* r = o.AddComponent<plk::MeshRenderer>(shared, MaterialFor(d.color, d.finish));
  r->meshOffset = offset;
  auto* c = o.AddComponent<plk::MeshCollider>();
  c->SetMesh(PhysicsMesh(*shared, offset));
  c->SetConvex(convex);
  c->SetMaterial(PhysicsFor(d.finish));
}

// A peg is drawn as a pin with a round head over its stem, so that seen from the camera it reads
// as a dot with a shadow, not as the shaded side of a thin stick; it still collides as the plain
// cylinder. The head sits above a ball's height, so no ball rolls through it. One mesh per size,
// so a stage's pegs draw together.
std::shared_ptr<const plk::gfx::MeshData> PegLook(float diameter, float height) {
  static std::map<std::pair<float, float>, std::shared_ptr<const plk::gfx::MeshData>> cache;
  auto& m = cache[{diameter, height}];
  if (m) return m;
  const float r = diameter / 2, h = height, low = -h / 2;
  const float head = std::min(r * 1.7f, r + 0.012f);
  plk::gfx::MeshBuilder b;
  b.Lathe({{r, low}, {r, low + h * 0.72f}, {head * 0.92f, low + h * 0.8f}, {head, low + h * 0.88f},
           {head * 0.8f, low + h * 0.97f}, {head * 0.4f, low + h}, {0, low + h}},
          20);
  m = Shared(b.Take());
  return m;
}

// A trigger box the size of the piece, standing on its origin; drawn only when `drawn`.
void AddTriggerBox(GameObject& o, const PieceDef& d, bool drawn) {
  Vec3 centre{0, d.size.y / 2, 0};
  if (drawn) {
    auto* r = o.AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, MaterialFor(d.color, d.finish));
    r->meshScale = d.size;
    r->meshOffset = centre;
  }
  auto* c = o.AddComponent<plk::BoxCollider>();
  c->SetSize(d.size);
  c->SetCenter(centre);
  c->SetIsTrigger(true);
}

plk::TextMesh* AddLabel(GameObject& parent, const std::string& text, float height, const Vec3& at) {
  GameObject* o = Child(parent, "Label");
  o->SetLocalPosition(at);
  auto* t = o->AddComponent<plk::TextMesh>(text, height);
  t->faceCamera = true;
  t->outlineWidth = 0.12f;
  t->outlineColor = {0.1f, 0.3f, 0.1f, 1};
  return t;
}

// The little burst a gate gives at every copy: short, small, thrown upwards along the gate's width.
plk::gfx::ParticleSettings SplitSparks(float gateWidth) {
  plk::gfx::ParticleSettings s = plk::ParticleEmitter::Preset(plk::ParticlePreset::Sparks);
  s.burst = 0;
  s.lifeMin = 0.15f;
  s.lifeMax = 0.3f;
  s.speedMin = 0.4f;
  s.speedMax = 1.0f;
  s.sizeMin = 0.008f;
  s.sizeMax = 0.015f;
  s.spreadDeg = 55;
  s.drag = 3;
  s.emitRadius = std::min(gateWidth * 0.4f, 0.15f);
  return s;
}

// A precious gate's slow, steady glints: white-gold stars twinkling over its whole width.
plk::gfx::ParticleSettings Glints(float gateWidth) {
  plk::gfx::ParticleSettings s = plk::ParticleEmitter::Preset(plk::ParticlePreset::Sparks);
  s.burst = 0;
  s.loop = true;
  s.emissionRate = 14;
  s.lifeMin = 0.35f;
  s.lifeMax = 0.7f;
  s.speedMin = 0.02f;
  s.speedMax = 0.1f;
  s.sizeMin = 0.012f;
  s.sizeMax = 0.026f;
  s.spreadDeg = 180;
  s.gravity = 0;
  s.emitRadius = gateWidth * 0.45f;
  s.maxParticles = 24;
  s.colors = {{1, 1, 0.92f, 1}, {1, 0.86f, 0.35f, 1}};
  return s;
}

// The gate: a glass trigger, a coloured top bar with the value label (they bounce together as
// the "Shower"), and sparks.
void BuildGate(GameObject& o, const PieceDef& d) {
  AddTriggerBox(o, d, true);
  GameObject* shower = Child(o, "Shower");
  shower->SetLocalPosition({0, d.size.y, 0});
  GameObject* panel = Child(*shower, "Panel");
  auto* r = panel->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box,
                                                   MaterialFor(d.color, Finish::Glossy));
  r->meshScale = {d.size.x, 0.015f, d.size.z + 0.01f};
  int value = d.doubler ? d.doubler->doubleAmt : 2;
  // Read at a glance from the top of the screen: big, with a heavy outline in the gate's dark shade.
  plk::TextMesh* label = AddLabel(*shower, std::to_string(value) + "x", kGateLabel, {0, 0.07f, 0});
  label->outlineWidth = 0.15f;
  label->characterSpacing = 2;
  if (value >= kPreciousGate) {
    label->characterSize = kGateLabel * 1.25f;
    label->color = {1, 0.97f, 0.78f, 1};
    GameObject* glints = Child(o, "Glints");
    glints->SetLocalPosition({0, d.size.y * 0.7f, 0});
    glints->AddComponent<plk::ParticleEmitter>(Glints(d.size.x))->playOnAwake = true;
  }
  GameObject* sparks = Child(o, "Sparks");
  sparks->SetLocalPosition({0, d.size.y / 2, 0});
  sparks->AddComponent<plk::ParticleEmitter>(plk::ParticlePreset::Sparks);
  GameObject* splits = Child(o, "SplitSparks");
  splits->SetLocalPosition({0, d.size.y * 0.6f, 0});
  splits->AddComponent<plk::ParticleEmitter>(SplitSparks(d.size.x));
}

// A see-through wall standing on the far half of the rim of a funnel or a dish (the half away
// from the board), so that a ball arriving fast rides up it and drops back in instead of flying
// over the far side.
void BuildRimGuard(GameObject& o, float radius, float height, const PieceDef& d) {
  GameObject* g = Child(o, "Guard");
  plk::gfx::MeshBuilder b;
  const int segments = 16;
  const float pi = 3.14159265f;
  for (int i = 0; i < segments; ++i) {
    float a0 = pi + pi * static_cast<float>(i) / segments,
          a1 = pi + pi * static_cast<float>(i + 1) / segments;
    Vec3 p0{radius * std::cos(a0), 0, radius * std::sin(a0)},
        p1{radius * std::cos(a1), 0, radius * std::sin(a1)};
    b.AddFlatQuad(p0, p0 + Vec3{0, height, 0}, p1 + Vec3{0, height, 0}, p1);
    b.AddFlatQuad(p1, p1 + Vec3{0, height, 0}, p0 + Vec3{0, height, 0}, p0);  // both faces collide
  }
  auto mesh = Shared(b.Take());
  g->AddComponent<plk::MeshRenderer>(mesh, MaterialFor(d.color, Finish::Glass));
  auto* c = g->AddComponent<plk::MeshCollider>();
  c->SetMesh(PhysicsMesh(*mesh));
  c->SetMaterial(plk::PhysicsMaterial{0.0f, 0.1f});  // frictionless: a spinning ball cannot climb it
}

// The goal inside a funnel or a dish: a trigger where a ball that made it in passes.
GameObject* BuildInnerGoal(GameObject& o, const Vec3& centre, const Vec3& size) {
  GameObject* g = Child(o, "Goal");
  g->SetLocalPosition(centre);
  auto* c = g->AddComponent<plk::BoxCollider>();
  c->SetSize(size);
  c->SetIsTrigger(true);
  return g;
}

// The dish's goal covers the whole tray out to its lip, from the bottom to a little over the rim,
// so a ball resting anywhere in the dish, even on its outer ring, is in it. Three overlapping
// boxes (wide, square, deep) hug the round tray; their corners reach at most 1.17 times the lip's
// radius, still under the board or over the tray's own surroundings.
GameObject* BuildDishGoal(GameObject& o, const DishParams& p) {
  const float reach = p.radius * (1 + kDishLip);
  const float top = kDishGoalAboveRim, bottom = -p.depth;
  GameObject* g = Child(o, "Goal");
  g->SetLocalPosition({0, (top + bottom) / 2, 0});
  const float shapes[3][2] = {{1, 0.6f}, {0.8f, 0.8f}, {0.6f, 1}};
  for (const auto& xz : shapes) {
    auto* c = g->AddComponent<plk::BoxCollider>();
    c->SetSize({2 * reach * xz[0], top - bottom, 2 * reach * xz[1]});
    c->SetIsTrigger(true);
  }
  return g;
}

// Builds the look and the collider of one piece; returns where a goal goes.
GameObject* BuildShape(GameObject& o, const PieceDef& d, World& world) {
  const Vec3 s = d.size;
  switch (d.kind) {
    case PieceKind::Board:
      AddBox(o, s, {0, -s.y / 2, 0}, d, true, false);
      break;
    case PieceKind::Wall:
    case PieceKind::Bar:
      AddBox(o, s, {0, s.y / 2, 0}, d, true, false);
      break;
    case PieceKind::Block: {
      float radius = std::min({s.x, s.y, s.z}) * 0.25f;
      auto mesh = plk::gfx::MeshShapes::RoundedBlock(s, radius);
      auto* r = o.AddComponent<plk::MeshRenderer>(Shared(std::move(mesh)), MaterialFor(d.color, d.finish));
      r->meshOffset = {0, s.y / 2, 0};
      auto* c = o.AddComponent<plk::BoxCollider>();
      c->SetSize(s);
      c->SetCenter({0, s.y / 2, 0});
      c->SetMaterial(PhysicsFor(d.finish));
      break;
    }
    case PieceKind::Peg:
      AddMesh(o, plk::gfx::MeshShapes::Cylinder(s.x, s.y, 16), {0, s.y / 2, 0}, d, true);
      o.GetComponent<plk::MeshRenderer>()->SetMeshData(PegLook(s.x, s.y));
      break;
    case PieceKind::Bumper:
      AddMesh(o, plk::gfx::MeshShapes::Cylinder(s.x, s.y, 16), {0, s.y / 2, 0}, d, true);
      break;
    case PieceKind::Ramp:
      AddMesh(o, plk::gfx::MeshShapes::Ramp(s.x, s.z, s.y), {}, d, true);
      break;
    case PieceKind::Funnel: {
      const FunnelParams& f = d.funnel;
      AddMesh(o, plk::gfx::MeshShapes::Funnel(f.topRadius, f.bottomRadius, f.height, f.wall),
              {0, -f.height, 0}, d, false);
      BuildRimGuard(o, f.topRadius, kFunnelGuard, d);  // inside the lip: no ledge to rest on
      world.LevelFunnel = &o;
      float w = f.bottomRadius * 2;
      return BuildInnerGoal(o, {0, -f.height - 0.03f, 0}, {w, 0.04f, w});
    }
    case PieceKind::Dish: {
      const DishParams& p = d.dish;
      AddMesh(o, plk::gfx::MeshShapes::Dish(p.radius, p.depth), {}, d, false);
      BuildRimGuard(o, p.radius, kDishGuard, d);
      world.CompleteDish = &o;
      return BuildDishGoal(o, p);
    }
    case PieceKind::Gate:
      BuildGate(o, d);
      break;
    case PieceKind::Goal:
      AddTriggerBox(o, d, false);
      break;
    case PieceKind::Zone: {
      AddTriggerBox(o, d, false);
      auto* r =
          o.AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, MaterialFor(d.color, Finish::Glass));
      r->meshScale = {s.x, 0.004f, s.z};
      r->meshOffset = {0, 0.002f, 0};
      break;
    }
    case PieceKind::Pad: {
      AddTriggerBox(o, d, false);
      auto* r = o.AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Cylinder,
                                                  MaterialFor(d.color, Finish::Glass));
      r->meshScale = {s.x, 0.006f, s.z};
      r->meshOffset = {0, 0.003f, 0};
      break;
    }
    case PieceKind::Key: {
      AddTriggerBox(o, d, false);
      GameObject* look = Child(o, "KeyModel");
      look->SetLocalPosition({0, s.y / 2, 0});
      look->SetLocalScale({kKeyLook, kKeyLook, kKeyLook});
      auto mat = MaterialFor(d.color, Finish::Glossy);
      auto* bow = Child(*look, "bow")->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Cylinder, mat);
      bow->meshScale = {s.x * 0.5f, 0.012f, s.x * 0.5f};
      bow->meshOffset = {0, 0, s.y * 0.25f};
      auto* shaft = Child(*look, "shaft")->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, mat);
      shaft->meshScale = {s.x * 0.12f, 0.012f, s.y * 0.6f};
      shaft->meshOffset = {0, 0, -s.y * 0.2f};
      // Two teeth on the bit, so it reads as a key and not a pin.
      for (float at : {-0.45f, -0.3f}) {
        auto* tooth = Child(*look, "tooth")->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, mat);
        tooth->meshScale = {s.x * 0.16f, 0.012f, s.y * 0.09f};
        tooth->meshOffset = {s.x * 0.12f, 0, s.y * at};
      }
      break;
    }
    case PieceKind::Sign: {
      auto* r =
          o.AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Quad, MaterialFor(d.color, d.finish));
      r->meshScale = {s.x, s.y, 1};
      if (!d.label.empty()) {
        auto* t = AddLabel(o, d.label, s.y * 0.6f, {0, 0, -0.002f});
        t->faceCamera = false;
        t->color = {0.15f, 0.15f, 0.2f, 1};
        t->outlineWidth = 0;
      }
      break;
    }
    case PieceKind::Group:
      break;
  }
  return &o;
}

void Attach(const char* component, GameObject& target, const PieceDef& d, StageBuildContext& ctx) {
  auto it = Attachers().find(component);
  if (it == Attachers().end()) {
    plk::Log::Warning(std::string("Stage piece ") + d.source + ": nothing attaches a " + component);
    return;
  }
  it->second(target, d, ctx);
}

// The board's face and its walls and pegs from the design's palette, the funnel in a pale tint
// of the sky: every stage is a toy board in its own colours, its pieces darker than its face.
std::map<PieceKind, plk::Color> StagePalette(const BoardPalette& p, const WorldDef& w) {
  const plk::Color white{1, 1, 1, 1};
  return {{PieceKind::Board, p.face},
          {PieceKind::Wall, p.piece},
          {PieceKind::Peg, p.piece},
          {PieceKind::Funnel, plk::Color::Lerp(white, w.gradientTop, 0.45f)}};
}

// The board stands on a slightly larger base in the palette's deep shade, so its face reads as a
// coloured tray with a dark rim, not as a slab. Drawn only: the board's own box collides.
void AddBoardRim(GameObject& board, const PieceDef& d, const plk::Color& rim) {
  constexpr float kLip = 0.025f;  // stage units the base shows past the face on each side
  GameObject* o = Child(board, "Rim");
  auto* r = o->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, MaterialFor(rim, Finish::Glossy));
  r->meshScale = {d.size.x + 2 * kLip, d.size.y, d.size.z + 2 * kLip};
  r->meshOffset = {0, -d.size.y / 2 - 0.006f, 0};
}

// A piece in its kind's own colour takes the stage's colour for that kind, if it has one.
const PieceDef& InStageColours(const PieceDef& d, const StageBuildContext& ctx, PieceDef& scratch) {
  auto it = ctx.palette.find(d.kind);
  if (it == ctx.palette.end()) return d;
  // The boss boards' warm white is the old stock colour too, not a choice of the stage.
  const plk::Color bossBoard{1, 0xF4 / 255.0f, 0xE6 / 255.0f, 1};
  const bool stock = d.color == DefaultPiece(d.kind).color || (d.kind == PieceKind::Board && d.color == bossBoard);
  if (!stock) return d;
  scratch = d;
  scratch.color = it->second;
  return scratch;
}

void BuildPiece(const PieceDef& given, GameObject& parent, StageBuildContext& ctx) {
  PieceDef recoloured;
  const PieceDef& d = InStageColours(given, ctx, recoloured);
  GameObject* o = Child(parent, d.name.empty() ? PieceKindName(d.kind) : d.name);
  o->SetLocalPosition(d.position);
  o->SetLocalEulerAngles(d.rotation);
  // Funnels and dishes hang level with the world while the stage rests at its tilt, so that
  // their lowest point is their middle and not their downhill rim.
  if (d.kind == PieceKind::Funnel || d.kind == PieceKind::Dish)
    o->SetLocalRotation(plk::Quat::Euler({-ctx.tiltX, 0, 0}) * plk::Quat::Euler(d.rotation));
  o->SetLocalScale(d.scale);
  if (!d.name.empty()) ctx.named[d.name] = o;
  GameObject* goalTarget = BuildShape(*o, d, *ctx.world);
  if (d.kind == PieceKind::Board) AddBoardRim(*o, d, ctx.boardRim);
  for (const PieceDef& child : d.children) BuildPiece(child, *o, ctx);

  if (d.doubler) Attach("Doubler", *o, d, ctx);
  if (d.mover) Attach("StaticMover", *o, d, ctx);
  if (d.force) Attach("ForceMover", *o, d, ctx);
  if (d.teleporter) Attach("Teleporter", *o, d, ctx);
  if (d.lockZone) Attach("LockZone", *o, d, ctx);
  if (d.key) Attach("Key", *o, d, ctx);
  if (d.goal) Attach("GoalTrigger", *goalTarget, d, ctx);
  if (d.flipScale) Attach("FlipScaleMesh", *o, d, ctx);
  if (d.meshAdder) Attach("MeshAdder", *o, d, ctx);
}

}  // namespace

void StageBuilder::RegisterAttacher(const std::string& component, Attacher attacher) {
  Attachers()[component] = std::move(attacher);
}

void StageBuilder::RegisterAttacherIfMissing(const std::string& component, Attacher attacher) {
  Attachers().try_emplace(component, std::move(attacher));
}

bool StageBuilder::HasAttacher(const std::string& component) {
  return Attachers().count(component) > 0;
}

void StageBuilder::ResetAttachers() {
  Attachers().clear();
}

GameObject* StageBuilder::Build(const StageDef& def, GameObject* parent) {
  plk::Scene* scene = plk::Scene::Current();
  assert(scene && "stages are built into the running scene");
  GameObject* root = scene->CreateObject(def.path.empty() ? "Stage" : def.path, parent);
  root->SetActive(false);
  root->SetPlayClock(true);  // balls, gates and movers stand still while play is held
  root->SetLocalPosition(def.world.position);
  root->SetLocalEulerAngles(def.world.rotation);

  StageBuildContext ctx;
  ctx.tiltX = def.world.rotation.x;
  const BoardPalette& colours = BoardPalettes::For(def.path, def.world.gradientBottom);
  ctx.palette = StagePalette(colours, def.world);
  ctx.boardRim = colours.rim;
  ctx.hazard = colours.contrast;
  World* w = root->AddComponent<World>();
  ctx.world = w;
  w->gradientTop = def.world.gradientTop;
  w->gradientBottom = def.world.gradientBottom;
  w->levelBarColor = def.world.levelBarColor;
  w->ballStartZ2 = def.world.ballStartZ2;
  w->isBoss = def.world.isBoss;
  w->isAlwaysReset = def.world.isAlwaysReset;
  w->resourcePath = def.path;
  for (const PieceDef& p : def.pieces) BuildPiece(p, *root, ctx);
  if (w->CompleteDish) w->CompleteDish->SetActive(false);

  GameObject* confetti = Child(*root, "Confetti");
  Vec3 at = w->CompleteDish ? w->CompleteDish->localPosition() : Vec3{0, 0, -1};
  confetti->SetLocalPosition({at.x, at.y + 0.3f, at.z});
  w->confetti = confetti->AddComponent<plk::ParticleEmitter>(plk::ParticlePreset::Confetti);
  if (!def.world.confettiColors.empty()) w->confetti->settings().colors = def.world.confettiColors;

  for (auto& fn : ctx.later) fn();
  return root;
}

void StageBuilder::RegisterStageResources() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = plk::Resources::AssetPath("stages");
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::string path = entry.path().stem().string();
    plk::Resources::Register(path, [path](GameObject* parent) -> GameObject* {
      static const StageLoader loader;
      std::optional<StageDef> def = loader.LoadForPlay(path);
      return def ? Build(*def, parent) : nullptr;
    });
  }
  if (ec) plk::Log::Error("No stage folder at " + dir.string() + ": " + ec.message());
}
