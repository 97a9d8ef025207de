/*
 * Turns a scene into one frame's draw list: Build clears the last frame's state, walks the object
 * tree to collect meshes, emitters, texts, a camera and a light, then writes them out sorted and
 * finishes with the canvases. Meshes, fonts and sprite textures are resolved by lookups that cache
 * in Impl, so a repeated request costs a map search. Uploaded ids belong to the attached renderer,
 * and attaching another one drops them. Text measuring goes through the same font lookup as world
 * texts and canvas runs, so layout and drawing agree on the font.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Renderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiSystem.h"

namespace plk {

struct RenderSystem::Impl {
  gfx::Renderer* renderer = nullptr;
  // Generated meshes by their data; the weak pointer tells a freed mesh from a reused address.
  struct Uploaded {
    std::weak_ptr<const gfx::MeshData> data;
    gfx::MeshId id = 0;
  };
  std::unordered_map<const gfx::MeshData*, Uploaded> meshes;
  gfx::MeshId nextHeadlessId = 1000;  // above the built-in meshes
  int buildsSinceSweep = 0;

  // Frees the uploads of generated meshes nothing holds any more (a stage unloaded).
  void SweepMeshes() {
    // An expired weak pointer means the last owner has let go of the mesh data; only the raw
    // address is left as the key, and it is never dereferenced here.
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (!it->second.data.expired()) { ++it; continue; }
      if (renderer) renderer->DestroyMesh(it->second.id);
      it = meshes.erase(it);
    }
  }

  struct Pending {
    gfx::MeshId mesh;
    const gfx::Material* material;  // null: white
    Mat4 model;
  };
  // These lists and the camera and light below hold raw pointers into the scene, so they are good
  // only within one Build, which clears and refills them. Clearing keeps the vectors' capacity
  // from frame to frame.
  std::vector<Pending> items;
  std::vector<const ParticleEmitter*> emitters;
  std::vector<const TextMesh*> texts;
  const Camera* camera = nullptr;
  const Light* light = nullptr;
  UiDrawList ui;

  // Fonts named by text runs, by file and face; null when the file could not be loaded. A font no
  // text used for kFontIdleBuilds builds is let go (a language switched away).
  struct LoadedFont {
    std::unique_ptr<gfx::Font> font;
    // The build that last needed the font; 0 marks an entry that FontFor has just created and not
    // yet tried to load.
    uint64_t lastUsed = 0;
  };
  std::map<std::pair<std::string, int>, LoadedFont> fonts;
  static constexpr uint64_t kFontIdleBuilds = 600;
  uint64_t builds = 0;
  std::unordered_map<std::string, gfx::TextureId> sprites;  // 0: no file of that name

  // What the walk does with a component, by its exact type, worked out once per type: a
  // dynamic_cast per component and frame cost more than the rest of the walk.
  enum class Kind : uint8_t { Other, Mesh, Emitter, Text, Camera, Light };
  std::unordered_map<const std::type_info*, Kind> kinds;
  Kind KindOf(const Component& c) {
    auto [it, added] = kinds.try_emplace(&typeid(c), Kind::Other);
    if (added) {
      // The casts also match subclasses, so a type derived from MeshRenderer is walked as a mesh.
      // Walk's static_casts rely on this answer.
      if (dynamic_cast<const MeshRenderer*>(&c)) it->second = Kind::Mesh;
      else if (dynamic_cast<const ParticleEmitter*>(&c)) it->second = Kind::Emitter;
      else if (dynamic_cast<const TextMesh*>(&c)) it->second = Kind::Text;
      else if (dynamic_cast<const Camera*>(&c)) it->second = Kind::Camera;
      else if (dynamic_cast<const Light*>(&c)) it->second = Kind::Light;
    }
    return it->second;
  }

  void Walk(RenderSystem& self, const GameObject& o, const Mat4& parentWorld);
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
RenderSystem::~RenderSystem() = default;

void RenderSystem::AttachRenderer(gfx::Renderer* renderer) {
  if (renderer != impl_->renderer) {
    impl_->meshes.clear();
    impl_->sprites.clear();
  }
  impl_->renderer = renderer;
}

gfx::Font* RenderSystem::FontFor(const std::string& file, int face) {
  if (file.empty() || (font_ && face == 0 && file == font_->Path())) return font_;
  Impl::LoadedFont& f = impl_->fonts[{file, face}];
  if (f.lastUsed == 0) {  // first asked: the one load, whether or not it works
    f.font = gfx::Font::Load(file, face);
    // The fallback is added only at load time: a face set later does not reach fonts already in
    // the cache.
    if (f.font && !fallback_.Empty() && fallback_.file != file) f.font->AddFallback(fallback_.file, fallback_.faceIndex);
  }
  // Stored as builds + 1 so that it is never 0, even before the first Build; a failed load is
  // therefore remembered and not retried on each call.
  f.lastUsed = impl_->builds + 1;
  return f.font ? f.font.get() : font_;
}

std::string RenderSystem::SpritePath(const std::string& name) {
  // A sprite name is a bare file name: one with a slash or two dots in a row counts as having no
  // file. A .png wins over a .jpg of the same name.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return {};
  for (const char* ext : {".png", ".jpg"}) {
    std::string path = Resources::AssetPath("sprites/" + name + ext);
    if (FileIO::Exists(path)) return path;
  }
  return {};
}

gfx::TextureId RenderSystem::SpriteTexture(const std::string& name) {
  // Returns before touching the cache, so a name asked for without a renderer is still looked up
  // once one is attached.
  if (!impl_->renderer) return 0;
  auto [it, added] = impl_->sprites.try_emplace(name, 0);
  if (added) {
    const std::string path = SpritePath(name);
    if (!path.empty()) it->second = impl_->renderer->LoadTexture(path);
  }
  return it->second;
}

void RenderSystem::InstallTextMeasure() {
  TextMeasure::Install([this](const TextMeasureRequest& r) {
    if (!r.text || r.text->empty()) return Vec2{0, 0};
    gfx::Font* font = FontFor(r.font ? *r.font : std::string(), r.fontFaceIndex);
    if (!font) return TextMeasure::Estimate(r);
    gfx::TextStyle st;
    st.size = 1;  // measured in units of the font size
    st.charSpacing = r.characterSpacing;
    st.lineSpacing = r.lineSpacing;
    // Everything is measured at size 1, so the wrap width is scaled down and the result scaled
    // back up. At font size 40 a wrap width of 200 becomes 5, and a measured width of 4.5 comes
    // back as 180.
    st.wrapWidth = r.fontSize > 0 ? r.wrapWidth / r.fontSize : 0;
    return font->Measure(*r.text, st) * r.fontSize;
  });
}

void RenderSystem::SetDefaultFont(gfx::Font* font) { font_ = font; }

void RenderSystem::InstallTextMeasure(gfx::Font* font) {
  if (!font) return TextMeasure::Reset();
  // The measure keeps the bare font pointer, so the font must outlive it or be replaced by another
  // install first.
  TextMeasure::Install([font](const TextMeasureRequest& r) {
    if (!r.text || r.text->empty()) return Vec2{0, 0};
    gfx::TextStyle st;
    st.size = 1;  // measured in units of the font size
    st.charSpacing = r.characterSpacing;
    st.lineSpacing = r.lineSpacing;
    st.wrapWidth = r.fontSize > 0 ? r.wrapWidth / r.fontSize : 0;
    return font->Measure(*r.text, st) * r.fontSize;
  });
}

gfx::MeshId RenderSystem::MeshIdFor(const std::shared_ptr<const gfx::MeshData>& data) {
  if (!data) return 0;
  auto it = impl_->meshes.find(data.get());
  if (it != impl_->meshes.end() && !it->second.data.expired()) return it->second.id;
  // The entry's data is gone and its address now belongs to new data, so the old upload is freed
  // before the entry is overwritten.
  if (it != impl_->meshes.end() && impl_->renderer) impl_->renderer->DestroyMesh(it->second.id);
  const gfx::MeshId id = impl_->renderer ? impl_->renderer->CreateMesh(*data) : impl_->nextHeadlessId++;
  impl_->meshes[data.get()] = {data, id};
  return id;
}

// Visits an object's components before its children, which makes "first" camera or light mean
// first in tree order.
void RenderSystem::Impl::Walk(RenderSystem& self, const GameObject& o, const Mat4& parentWorld) {
  // Skips the whole subtree, since the children are reached only through this object.
  if (!o.activeSelf() || o.destroyPending()) return;
  const Mat4 world = parentWorld * Mat4::TRS(o.localPosition(), o.localRotation(), o.localScale());
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    Component* comp = c.get();
    switch (KindOf(*comp)) {
      case Kind::Mesh: {
        auto* mr = static_cast<MeshRenderer*>(comp);
        const gfx::MeshId id = mr->meshData() ? self.MeshIdFor(mr->meshData()) : mr->mesh();
        // Nothing to draw; this continues the component loop, not just the switch.
        if (id == 0) continue;
        Mat4 model = world;
        if (mr->meshOffset != Vec3{0, 0, 0} || mr->meshScale != Vec3{1, 1, 1})
          model = world * Mat4::TRS(mr->meshOffset, Quat{}, mr->meshScale);
        items.push_back({id, mr->sharedMaterial().get(), model});
        break;
      }
      case Kind::Emitter: emitters.push_back(static_cast<ParticleEmitter*>(comp)); break;
      case Kind::Text: texts.push_back(static_cast<TextMesh*>(comp)); break;
      case Kind::Camera: {
        auto* cam = static_cast<Camera*>(comp);
        // A main camera replaces an unmarked one found earlier, but not another main one.
        if (!camera || (cam->isMain && !camera->isMain)) camera = cam;
        break;
      }
      case Kind::Light:
        if (!light) light = static_cast<Light*>(comp);
        break;
      case Kind::Other: break;
    }
  }
  for (auto& ch : o.children()) Walk(self, *ch, world);
}

void RenderSystem::Build(Scene& scene, int w, int h, gfx::DrawList& out) {
  out.Clear();
  stats_ = {};
  Impl& m = *impl_;
  m.items.clear();
  m.emitters.clear();
  m.texts.clear();
  m.camera = nullptr;
  m.light = nullptr;
  ++m.builds;
  // Runs before the walk, so no font handed out during this build is freed by it. Sweeps fall on
  // every 300th build: a font last used at build 100 survives 600 and goes at 900. A failed load
  // is dropped the same way and can then be tried again.
  if (++m.buildsSinceSweep >= 300) {
    m.buildsSinceSweep = 0;
    m.SweepMeshes();
    std::erase_if(m.fonts, [&](const auto& f) { return m.builds > f.second.lastUsed + Impl::kFontIdleBuilds; });
  }
  for (auto& root : scene.roots()) m.Walk(*this, *root, Mat4{});

  // A zero height keeps the previous aspect instead of dividing by zero.
  if (h > 0) Camera::aspect = float(w) / float(h);
  out.camera = m.camera ? m.camera->ToGfx() : gfx::Camera{};
  if (m.light) {
    out.lighting = m.light->settings;
    if (m.light->useObjectDirection) out.lighting.keyDirection = m.light->gameObject().rotation() * Vec3{0, 0, 1};
  }

  // One mesh and one material in a row: the renderer draws each run as one instanced call.
  std::stable_sort(m.items.begin(), m.items.end(), [](const Impl::Pending& a, const Impl::Pending& b) {
    // Materials are compared by address: the order itself has no meaning, it only brings equal
    // ones together.
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.material < b.material;
  });
  static const gfx::Material kWhite;
  for (size_t i = 0; i < m.items.size(); ++i) {
    const Impl::Pending& p = m.items[i];
    // A new batch starts wherever mesh or material changes: (1, A), (1, A), (1, B), (2, B) makes
    // three.
    if (i == 0 || p.mesh != m.items[i - 1].mesh || p.material != m.items[i - 1].material) ++stats_.batches;
    out.AddMesh(p.mesh, p.material ? *p.material : kWhite, p.model);
  }
  stats_.meshItems = int(m.items.size());
  // Nothing to cast a shadow: the renderer skips its shadow pass (a canvas-only screen).
  if (m.items.empty()) out.lighting.shadowStrength = 0;

  for (const ParticleEmitter* e : m.emitters) e->AppendTo(out);
  if (m.camera && !m.camera->drawsWorldTexts) m.texts.clear();
  std::stable_sort(m.texts.begin(), m.texts.end(),
                   [](const TextMesh* a, const TextMesh* b) { return a->sortingOrder < b->sortingOrder; });
  for (const TextMesh* t : m.texts) {
    gfx::Font* font = t->font ? t->font : FontFor(t->face.file, t->face.faceIndex);
    if (!font || t->text.empty()) continue;
    const GameObject& o = t->gameObject();
    const Vec3 s = o.lossyScale();
    gfx::WorldText wt;
    wt.font = font;
    wt.text = t->text;
    wt.position = o.position();
    wt.rotation = o.rotation();
    // A text has a single height, so the largest axis decides: characterSize 0.1 under a scale of
    // (1, 2, 0.5) gives 0.2.
    wt.height = t->characterSize * std::max({s.x, s.y, s.z});
    wt.color = t->color;
    wt.outlineColor = t->outlineColor;
    wt.outlineWidth = t->outlineWidth;
    wt.charSpacing = t->characterSpacing;
    wt.faceCamera = t->faceCamera;
    wt.onTop = t->onTop;
    out.AddText(wt);
  }
  stats_.billboards = int(out.Billboards().size());
  stats_.texts = int(out.Texts().size());

  m.ui.Clear();
  UiSystem::BuildDrawList(m.ui);
  // A canvas list without a size takes the window's, which also keeps the division below from
  // using zero.
  if (m.ui.screenWidth <= 0 || m.ui.screenHeight <= 0) {
    m.ui.screenWidth = w;
    m.ui.screenHeight = h;
  }
  stats_.canvasCommands = int(m.ui.commands.size());
  // The overlay's canvas units are window pixels scaled the way the renderer scales the canvas; the
  // canvas may have laid itself out for another screen size (headless) and is stretched to fit.
  const gfx::CanvasSpace cs = gfx::CanvasSpace::For(w, h, out.canvasMatch);
  const float uiToWindow = float(w) / float(m.ui.screenWidth);
  CanvasResources res;
  res.defaultFont = font_;
  res.font = [this](const std::string& file, int face) { return FontFor(file, face); };
  res.texture = [this](const std::string& name) { return SpriteTexture(name); };
  // Dividing converts window pixels per unit into the list's own pixels per unit. For a canvas
  // laid out 1080 wide in a 540 window, uiToWindow is 0.5, so a scale of 0.5 is passed as 1.
  ConvertUi(m.ui, cs.scale / uiToWindow, res, out.background, out.overlay);
}

}  // namespace plk
