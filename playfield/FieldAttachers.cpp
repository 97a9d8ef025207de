#include "playfield/FieldAttachers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>
#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/MeshData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"
#include "playfield/FlipScaleMesh.h"
#include "playfield/ForceArrow.h"
#include "playfield/ForceMover.h"
#include "playfield/GoalTrigger.h"
#include "playfield/Key.h"
#include "playfield/LockZone.h"
#include "playfield/MeshAdder.h"
#include "playfield/StageBuilder.h"
#include "playfield/StaticMover.h"
#include "playfield/Teleporter.h"

using plk::GameObject;
using plk::Vec3;

namespace {
constexpr float kRadToDeg = 57.2957795f;
constexpr float kAboveSurface = 0.006f;  // decorations float just over their pad so they never z-fight
constexpr float kSpinnerMass = 0.2f;         // kg: a few balls' worth, so a hit turns it visibly
constexpr float kSpinnerAngularDrag = 1.5f;  // 1/s: a knocked spinner slows within a couple of seconds

GameObject* Child(GameObject& parent, const std::string& name) {
  return plk::Scene::Current()->CreateObject(name, &parent);
}

std::shared_ptr<plk::gfx::Material> Unlit(const plk::Color& c, bool transparent) {
  auto m = std::make_shared<plk::gfx::Material>(c, 0.0f);
  m->lit = false;
  m->transparent = transparent;
  return m;
}

// A bold flat chevron in the xz plane, one unit long, pointing along +z: two thick arms meeting
// at the tip, so the way the wind blows reads at a glance even when the arrow is small.
std::shared_ptr<const plk::gfx::MeshData> Chevron() {
  static const auto mesh = [] {
    plk::gfx::MeshData m;
    const Vec3 up{0, 1, 0};
    const Vec3 points[] = {{0, 0, 0.5f},       {-0.5f, 0, -0.05f}, {-0.5f, 0, -0.5f}, {0, 0, -0.05f},
                           {0.5f, 0, -0.5f}, {0.5f, 0, -0.05f}};
    for (const Vec3& p : points) m.vertices.push_back({p, up, {p.x + 0.5f, p.z + 0.5f}});
    m.indices = {0, 1, 3, 1, 2, 3, 0, 3, 5, 3, 4, 5};
    return std::make_shared<const plk::gfx::MeshData>(std::move(m));
  }();
  return mesh;
}

// Arrows across the zone in the push direction, tail first, so the chase runs the way balls go.
void AddWindArrows(GameObject& zone, const PieceDef& d, ForceArrow& chase, const Vec3& push) {
  const int n = d.force->arrows;
  float length = std::sqrt(push.x * push.x + push.z * push.z);
  if (n <= 0 || length == 0) return;
  Vec3 dir{push.x / length, 0, push.z / length};
  float yaw = std::atan2(dir.x, dir.z) * kRadToDeg;
  float span = std::fabs(dir.x) * d.size.x + std::fabs(dir.z) * d.size.z;  // zone extent along the push
  float across = std::fabs(dir.z) * d.size.x + std::fabs(dir.x) * d.size.z;
  float size = std::min(span / static_cast<float>(n) * 0.85f, across * 0.7f);
  for (int i = 0; i < n; ++i) {
    GameObject* a = Child(zone, "Arrow" + std::to_string(i));
    float t = (static_cast<float>(i) + 1) / static_cast<float>(n + 1) - 0.5f;
    a->SetLocalPosition({dir.x * t * span, kAboveSurface, dir.z * t * span});
    a->SetLocalEulerAngles({0, yaw, 0});
    auto* r = a->AddComponent<plk::MeshRenderer>(Chevron(), Unlit({1, 1, 1, ForceArrow::kDimAlpha}, true));
    r->meshScale = {size, 1, size};
    // A dark edge under every arrow, so a dim one still shows its shape on a pale board.
    GameObject* edge = Child(*a, "Edge");
    edge->SetLocalPosition({0, -kAboveSurface / 2, -size * 0.03f});
    auto* e = edge->AddComponent<plk::MeshRenderer>(Chevron(), Unlit({0.08f, 0.06f, 0.2f, 0.4f}, true));
    e->meshScale = {size * 1.18f, 1, size * 1.22f};
    chase.arrows.push_back(a);
  }
}

// A padlock's shackle: a thick U in the xy plane opening downwards, its legs `leg` tall and its
// arch of centre radius `reach`, the band `band` wide and `depth` thick (along z), centred on z 0.
std::shared_ptr<const plk::gfx::MeshData> ShackleMesh(float reach, float leg, float band, float depth) {
  std::vector<Vec3> path, out;  // the band's centre line and the way out from the U's middle
  path.push_back({-reach, 0, 0});
  out.push_back({-1, 0, 0});
  constexpr int kArc = 14;
  for (int i = 0; i <= kArc; ++i) {
    const float a = 3.14159265f * (1 - static_cast<float>(i) / kArc);
    const Vec3 n{std::cos(a), std::sin(a), 0};
    path.push_back({reach * n.x, leg + reach * n.y, 0});
    out.push_back(n);
  }
  path.push_back({reach, 0, 0});
  out.push_back({1, 0, 0});
  plk::gfx::MeshBuilder b;
  const Vec3 front{0, 0, -depth / 2}, back{0, 0, depth / 2};
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const Vec3 o0 = path[i] + out[i] * (band / 2), o1 = path[i + 1] + out[i + 1] * (band / 2);
    const Vec3 i0 = path[i] - out[i] * (band / 2), i1 = path[i + 1] - out[i + 1] * (band / 2);
    b.AddFlatQuad(i0 + front, o0 + front, o1 + front, i1 + front);
    b.AddFlatQuad(i1 + back, o1 + back, o0 + back, i0 + back);
    b.AddFlatQuad(o0 + back, o1 + back, o1 + front, o0 + front);
    b.AddFlatQuad(i0 + front, i1 + front, i1 + back, i0 + back);
  }
  return std::make_shared<const plk::gfx::MeshData>(b.Take());
}

// A padlock lying on the zone face up to the camera, its shackle up the slope: a gold body with
// the count in white, a steel shackle, and round both a dark rim so it reads on any board. Over
// the zone's face a dark track, whose gold fill grows from one end as balls arrive.
void AddLock(GameObject& zone, const PieceDef& d, LockZone& lock) {
  const float w = std::clamp(std::min(d.size.x, d.size.z) * 1.5f, 0.1f, 0.16f);
  const float bodyH = w * 0.8f, thick = w * 0.3f;            // the body's height (up the slope) and thickness
  const float reach = w * 0.27f, band = w * 0.16f, leg = w * 0.22f;
  const float rim = w * 0.07f;
  GameObject* holder = Child(zone, "LockHolder");
  // Turned a quarter about x: its up runs up the slope, its front faces away from the board; the
  // whole outline is centred on the zone.
  const float top = bodyH / 2 + leg + reach + band / 2;
  holder->SetLocalPosition({0, d.size.y + thick / 2, -(top - bodyH / 2) / 2});
  holder->SetLocalEulerAngles({90, 0, 0});
  auto gold = std::make_shared<plk::gfx::Material>(plk::Color{1.0f, 0.74f, 0.08f, 1}, 0.85f);
  gold->SetColor("_EmissionColor", {0.3f, 0.17f, 0.0f, 1});
  auto steel = std::make_shared<plk::gfx::Material>(plk::Color{0.62f, 0.66f, 0.76f, 1}, 0.9f);
  auto ink = Unlit({0.1f, 0.06f, 0.22f, 1}, false);
  auto* body = Child(*holder, "Body")->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, gold);
  body->meshScale = {w, bodyH, thick};
  auto* bodyRim = Child(*holder, "BodyRim")->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, ink);
  bodyRim->meshScale = {w + rim * 2, bodyH + rim * 2, thick * 0.6f};
  bodyRim->meshOffset = {0, 0, thick * 0.3f};
  // The shackle's legs reach into the body, so it never floats off it while the holder pulses.
  GameObject* shackle = Child(*holder, "Shackle");
  shackle->SetLocalPosition({0, bodyH * 0.3f, 0});
  shackle->AddComponent<plk::MeshRenderer>(ShackleMesh(reach, leg + bodyH * 0.2f, band, band), steel);
  GameObject* shackleRim = Child(*holder, "ShackleRim");
  shackleRim->SetLocalPosition({0, bodyH * 0.3f, thick * 0.3f});
  shackleRim->AddComponent<plk::MeshRenderer>(ShackleMesh(reach, leg + bodyH * 0.2f, band + rim * 2, thick * 0.6f),
                                              ink);
  GameObject* label = Child(*holder, "Count");
  label->SetLocalPosition({0, -bodyH * 0.04f, -thick * 0.6f});
  auto* text = label->AddComponent<plk::TextMesh>(std::to_string(d.lockZone->lockAmt), w * 0.75f);
  text->color = {1, 1, 1, 1};
  text->outlineColor = {0.42f, 0.2f, 0.0f, 1};
  text->outlineWidth = 0.16f;
  text->faceCamera = true;
  lock.lockHolder = holder;
  lock.lockTxt = text;

  // The track and its fill lie along the zone's long side; the fill's pivot is the track's start.
  const bool alongX = d.size.x >= d.size.z;
  const float span = alongX ? d.size.x : d.size.z, depth = alongX ? d.size.z : d.size.x;
  GameObject* track = Child(zone, "LockTrack");
  track->SetLocalPosition({0, kAboveSurface, 0});
  track->SetLocalEulerAngles({0, alongX ? 0.0f : 90.0f, 0});
  auto* t = track->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, Unlit({0.1f, 0.06f, 0.22f, 0.5f}, true));
  t->meshScale = {span, 0.002f, depth};
  GameObject* fill = Child(*track, "LockFill");
  fill->SetLocalPosition({-span / 2, 0.002f, 0});
  fill->SetLocalScale({0.001f, 1, 1});  // grows from the start as the first ball arrives
  auto glow = std::make_shared<plk::gfx::Material>(plk::Color{1.0f, 0.8f, 0.15f, 1}, 0.6f);
  glow->SetColor("_EmissionColor", {0.75f, 0.5f, 0.05f, 1});
  auto* f = fill->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Box, glow);
  f->meshScale = {span, 0.003f, depth * 0.7f};
  f->meshOffset = {span / 2, 0, 0};
  lock.lockFill = fill;
}
// A slow endless trickle of small sparks drifting up out of a spot, lighter than air.
plk::gfx::ParticleSettings DriftingSparks(float perSecond, float radius, int most, std::vector<plk::Color> colors) {
  plk::gfx::ParticleSettings s = plk::ParticleEmitter::Preset(plk::ParticlePreset::Sparks);
  s.burst = 0;
  s.loop = true;
  s.emissionRate = perSecond;
  s.lifeMin = 0.4f;
  s.lifeMax = 0.9f;
  s.speedMin = 0.05f;
  s.speedMax = 0.08f;
  s.spreadDeg = 30;
  s.gravity = 0;
  s.emitRadius = radius;
  s.maxParticles = most;
  s.colors = std::move(colors);
  return s;
}

// One colour per entrance and its exit, in the order the stage lists its entrances.
const plk::Color kPortalPairs[] = {
    {0.72f, 0.35f, 1.0f, 1}, {0.2f, 0.8f, 1.0f, 1}, {1.0f, 0.4f, 0.75f, 1}, {0.45f, 1.0f, 0.5f, 1}};

// A glowing ring round the pad in its pair's colour, and a slow swirl of sparks rising out of it.
void AddPortalRing(GameObject& pad, const PieceDef& d, const plk::Color& c) {
  const float radius = std::min(d.size.x, d.size.z) * 0.5f, tube = std::max(radius * 0.2f, 0.006f);
  static std::map<std::pair<float, float>, std::shared_ptr<const plk::gfx::MeshData>> rings;
  auto& mesh = rings[{radius, tube}];
  if (!mesh) {
    std::vector<plk::Vec2> profile;
    for (int i = 0; i <= 10; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 10;
      profile.push_back({radius - tube + tube * std::cos(a), tube * std::sin(a)});
    }
    plk::gfx::MeshBuilder b;
    b.Lathe(profile, 28);
    mesh = std::make_shared<const plk::gfx::MeshData>(b.Take());
  }
  auto glow = std::make_shared<plk::gfx::Material>(c, 0.8f);
  glow->SetColor("_EmissionColor", {c.r, c.g, c.b, 1});
  GameObject* ring = Child(pad, "Ring");
  ring->SetLocalPosition({0, tube + kAboveSurface, 0});
  ring->AddComponent<plk::MeshRenderer>(mesh, glow);
  plk::gfx::ParticleSettings swirl = DriftingSparks(10, radius * 0.9f, 16, {c, {1, 1, 1, 1}});
  swirl.lifeMin = 0.5f;
  swirl.speedMax = 0.12f;
  swirl.sizeMin = 0.008f;
  swirl.sizeMax = 0.016f;
  swirl.spreadDeg = 20;
  swirl.drag = 0.5f;
  GameObject* sparks = Child(pad, "Swirl");
  sparks->SetLocalPosition({0, kAboveSurface, 0});
  sparks->AddComponent<plk::ParticleEmitter>(swirl)->playOnAwake = true;
}

// A key shines: its gold glows over a rim of ink (so it reads on a pale board and its own halo), a
// warm halo lies under it and gold twinkles rise round it.
void AddKeyShine(GameObject& key, const PieceDef& d, Key& k) {
  std::vector<plk::MeshRenderer*> looks;
  key.GetComponentsInChildren(looks, true);
  const float reach = std::max(d.size.x, d.size.y), rim = reach * 0.08f;
  auto ink = Unlit({0.1f, 0.06f, 0.22f, 1}, false);
  for (plk::MeshRenderer* r : looks) {
    r->material().SetColor("_EmissionColor", {0.45f, 0.3f, 0.02f, 1});
    auto* edge = Child(r->gameObject(), "Rim")->AddComponent<plk::MeshRenderer>(r->mesh(), ink);
    edge->meshScale = r->meshScale + Vec3{rim * 2, 0, rim * 2};
    edge->meshOffset = r->meshOffset + Vec3{0, -r->meshScale.y * 0.6f, 0};
  }
  // Under the model, flat on the board: it turns with the model's look and never tilts.
  GameObject& under = k.look ? *k.look : key;
  const float scale = under.localScale().y;
  GameObject* halo = Child(under, "Halo");
  halo->SetLocalPosition({0, (kAboveSurface - k.lookLift) / scale, 0});
  auto* h = halo->AddComponent<plk::MeshRenderer>(plk::gfx::BuiltinMesh::Cylinder, Unlit({1.0f, 0.82f, 0.2f, 0.55f}, true));
  h->meshScale = {reach * 1.2f, 0.001f, reach * 1.2f};
  plk::gfx::ParticleSettings twinkle =
      DriftingSparks(7, reach * 0.6f, 8, {{1, 0.95f, 0.65f, 1}, {1, 1, 1, 1}, {1, 0.8f, 0.25f, 1}});
  twinkle.speedMin = 0.03f;
  twinkle.sizeMin = 0.012f;
  twinkle.sizeMax = 0.024f;
  twinkle.endSizeScale = 0.1f;
  GameObject* sparks = Child(key, "Twinkle");
  auto* e = sparks->AddComponent<plk::ParticleEmitter>(twinkle);
  e->playOnAwake = true;
  k.twinkle = e;
}
}  // namespace

void RegisterFieldAttachers() {
  StageBuilder::RegisterAttacher("StaticMover", [](GameObject& o, const PieceDef& d, StageBuildContext& ctx) {
    auto* m = o.AddComponent<StaticMover>();
    m->myType = d.mover->myType;
    m->rigid = o.GetComponent<plk::Rigidbody>();
    if (!m->rigid && StaticMover::IsFreeSpinner(m->myType)) {  // balls must be able to knock it round
      m->rigid = o.AddComponent<plk::Rigidbody>();
      m->rigid->SetMass(kSpinnerMass);
      m->rigid->SetUseGravity(false);
      m->rigid->SetAngularDrag(kSpinnerAngularDrag);
    }
    if (!StaticMover::IsKnownType(m->myType)) return;
    // Whatever moves wears hazard stripes in the board's contrast colour: it reads as a danger.
    std::vector<plk::MeshRenderer*> looks;
    o.GetComponentsInChildren(looks, true);
    for (plk::MeshRenderer* r : looks) {
      plk::gfx::Material& striped = r->material();
      striped.pattern = plk::gfx::SkinPattern::Hazard;
      striped.SetColor("_SecondColor", ctx.hazard);
    }
  });
  StageBuilder::RegisterAttacher("ForceMover", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    auto* f = o.AddComponent<ForceMover>();
    f->forceAmount = d.force->forceAmount;
    f->forceAmount2 = d.force->forceAmount2;
    f->forceDirection = d.force->forceDirection;
    auto* chase = o.AddComponent<ForceArrow>();
    AddWindArrows(o, d, *chase, f->GetForce());
  });
  StageBuilder::RegisterAttacher("Teleporter", [](GameObject& o, const PieceDef& d, StageBuildContext& ctx) {
    auto* t = o.AddComponent<Teleporter>();
    t->isIn = d.teleporter->isIn();
    plk::Handle<Teleporter> entrance(t);
    std::string exit = d.teleporter->outTeleport;
    ctx.later.push_back([entrance, exit, &ctx, d] {
      GameObject* e = ctx.Find(exit);
      Teleporter* in = entrance.Get();
      if (in && e) in->outTeleport = e->GetComponent<Teleporter>();
      if (!in || !in->isIn) return;
      const plk::Color c = kPortalPairs[ctx.portalPairs++ % std::size(kPortalPairs)];
      AddPortalRing(in->gameObject(), d, c);
      if (!e || !e->GetComponent<Teleporter>()) return;
      PieceDef exitLook = d;
      if (auto* box = e->GetComponent<plk::BoxCollider>()) exitLook.size = box->size();
      AddPortalRing(*e, exitLook, c);
    });
  });
  StageBuilder::RegisterAttacher("GoalTrigger", [](GameObject& o, const PieceDef&, StageBuildContext&) {
    o.AddComponent<GoalTrigger>();
  });
  StageBuilder::RegisterAttacher("FlipScaleMesh", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    o.AddComponent<FlipScaleMesh>()->scaleX = d.flipScale->scaleX;
  });
  StageBuilder::RegisterAttacher("MeshAdder", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    o.AddComponent<MeshAdder>()->isConvex = d.meshAdder->isConvex;
  });
  StageBuilder::RegisterAttacher("LockZone", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    auto* lock = o.AddComponent<LockZone>();
    lock->lockAmt = d.lockZone->lockAmt;
    AddLock(o, d, *lock);
  });
  StageBuilder::RegisterAttacher("Key", [](GameObject& o, const PieceDef& d, StageBuildContext&) {
    GameObject* poof = Child(o, "Poof");
    auto* emitter = poof->AddComponent<plk::ParticleEmitter>(plk::ParticlePreset::Poof);
    Key* key = o.AddComponent<Key>();
    key->collectedPoof = emitter;
    if (GameObject* model = o.FindChild("KeyModel")) {
      key->look = model;
      key->lookLift = model->localPosition().y;
    }
    AddKeyShine(o, d, *key);
  });
}
