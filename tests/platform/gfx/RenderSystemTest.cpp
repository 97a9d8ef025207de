/*
 * Checks what a scene turns into when it is drawn, without a renderer: tests fill a scene, build
 * it into a draw list and inspect the meshes, texts, billboards, lighting, camera and canvas
 * batches that come out. The fixture tests go through the whole build with a live scene, while the
 * canvas tests mostly hand a hand-made UiDrawList straight to the static ConvertUi and look at its
 * batches and vertices. Screen size, text measure and assets folder are shared by the whole
 * process, so a test that sets one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "platform/gfx/MeshShapes.h"
#include "platform/render/Camera.h"
#include "platform/render/DemoStage.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/SceneFixture.h"

namespace plk {
namespace {

// One RenderSystem and one draw list serve a whole test. The list is passed to Build again and
// again, so the counts after a second Build also prove that old items are replaced, not added to.
class RenderSystemTest : public SceneTest {
 protected:
  // The position is set after parenting and is in world space: a ball given x = 1 under a parent
  // at x = 1 ends at x = 1, not 2.
  GameObject* Ball(const char* name, Vec3 pos, std::shared_ptr<gfx::Material> m, GameObject* parent = nullptr) {
    GameObject* o = scene().CreateObject(name, parent);
    o->SetPosition(pos);
    o->AddComponent<MeshRenderer>(gfx::BuiltinMesh::Ball, std::move(m));
    return o;
  }
  void Build(int w = 540, int h = 960) { system.Build(scene(), w, h, list); }
  // Elements 12 to 14 are the fourth column of a column-major matrix, which holds the translation.
  static Vec3 Translation(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }

  RenderSystem system;
  gfx::DrawList list;
};

// The main camera is remembered between looks, and the memory follows what happens to it.
TEST_F(RenderSystemTest, MainCameraFollowsItsCameraBeingSwitchedOffHiddenAndDestroyed) {
  // The marked camera sits under a parent so that it can also be hidden through an ancestor, while
  // its own object stays active.
  GameObject* holder = scene().CreateObject("Holder");
  Camera* marked = scene().CreateObject("Marked", holder)->AddComponent<Camera>();
  marked->isMain = true;
  Camera* other = scene().CreateObject("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), marked);
  // Asked twice because the second answer can come from the remembered camera; both ways must
  // agree.
  EXPECT_EQ(Camera::main(), marked);
  marked->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other);
  marked->SetEnabled(true);
  EXPECT_EQ(Camera::main(), marked);
  holder->SetActive(false);
  EXPECT_EQ(Camera::main(), other);
  holder->SetActive(true);
  // The mark moves by writing two fields, with no call to tell the lookup, so a remembered camera
  // has to be checked against its current state.
  marked->isMain = false;
  other->isMain = true;
  EXPECT_EQ(Camera::main(), other);
  // No frame has run when the next line looks, so the dying camera must be passed over at once.
  // The one left has lost its mark and is found as the remaining usable camera.
  Scene::Destroy(&other->gameObject());
  EXPECT_EQ(Camera::main(), marked) << "an object being destroyed is no longer looked through";
  Frames(1);
  EXPECT_EQ(Camera::main(), marked);
}

TEST_F(RenderSystemTest, DrawsActiveRenderersAtTheirWorldPoseWithTheMainCamera) {
  auto red = std::make_shared<gfx::Material>(Color{1, 0, 0, 1});
  GameObject* parent = scene().CreateObject("Parent");
  parent->SetPosition({1, 0, 0});
  Ball("Child", {1, 2, 3}, red, parent);
  GameObject* hidden = scene().CreateObject("Hidden");
  Ball("UnderHidden", {0, 0, 0}, red, hidden);
  // The ball under it is still active itself; it must drop out because its parent is not.
  hidden->SetActive(false);
  Ball("Disabled", {0, 0, 0}, red)->GetComponent<MeshRenderer>()->SetEnabled(false);
  GameObject* cam = scene().CreateObject("Cam");
  cam->SetPosition({0, 1, -5});
  Camera* c = cam->AddComponent<Camera>();
  c->fieldOfView = 40;
  c->isMain = true;
  // An unmarked camera with a clearly different angle: were it chosen, the field of view below
  // would read 90 instead of 40.
  scene().CreateObject("Other")->AddComponent<Camera>()->fieldOfView = 90;

  Build();
  ASSERT_EQ(list.Meshes().size(), 1u);
  const Vec3 t = Translation(list.Meshes()[0].model);
  EXPECT_NEAR(t.x, 1, 1e-5f);  // set in world space under a moved parent
  EXPECT_NEAR(t.y, 2, 1e-5f);
  EXPECT_NEAR(t.z, 3, 1e-5f);
  EXPECT_EQ(list.Meshes()[0].color, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(list.camera.fovY, 40);
  EXPECT_NEAR(list.camera.position.z, -5, 1e-5f);
  // Build stores width over height in the static aspect: 540 / 960 = 0.5625.
  EXPECT_NEAR(Camera::aspect, 540.0f / 960.0f, 1e-6f);

  // Showing the parent brings back its ball, giving two with Child. The disabled renderer stays
  // out, and a list that was not emptied first would hold three.
  hidden->SetActive(true);
  Build();
  EXPECT_EQ(list.Meshes().size(), 2u);
}

TEST_F(RenderSystemTest, OwnMaterialIsACopyTheSharedOneAndSiblingsKeepTheirs) {
  auto shared = std::make_shared<gfx::Material>(Color{0, 0, 1, 1});
  MeshRenderer* a = Ball("A", {0, 0, 0}, shared)->GetComponent<MeshRenderer>();
  MeshRenderer* b = Ball("B", {1, 0, 0}, shared)->GetComponent<MeshRenderer>();
  // The first material() call gives A its own copy, so the green is written there and the shared
  // blue stays as it was.
  a->material().SetColor("_Color", {0, 1, 0, 1});
  a->material().SetColor("_EmissionColor", {0.5f, 0, 0, 1});  // the same copy again, not a second one
  EXPECT_TRUE(a->hasOwnMaterial());
  EXPECT_NE(a->sharedMaterial(), shared);
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(shared->Albedo(), (Color{0, 0, 1, 1}));

  Build();
  std::set<std::pair<float, float>> seen;  // (green, emission red) per item
  for (auto& m : list.Meshes()) seen.insert({m.color.g, m.emission.r});
  // A second fresh copy would have lost the green and shown A as (0, 0.5). A set is compared
  // because the order of the two items does not matter here.
  EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{1.0f, 0.5f}, {0.0f, 0.0f}}));

  // Changing the shared material later reaches B only.
  shared->SetColor("_Color", {1, 1, 0, 1});
  Build();
  int yellow = 0;
  for (auto& m : list.Meshes()) yellow += m.color == Color{1, 1, 0, 1};
  EXPECT_EQ(yellow, 1);
}

TEST_F(RenderSystemTest, ItemsComeInRunsOfOneMeshAndMaterialWhateverTheBallCount) {
  auto meshData = std::make_shared<const gfx::MeshData>(gfx::MeshShapes::Box({1, 2, 1}));
  auto grey = std::make_shared<gfx::Material>(Color{0.5f, 0.5f, 0.5f, 1});
  // The three blocks share one mesh pointer and one material, which is what lets them fall into a
  // single batch.
  for (int i = 0; i < 3; ++i)
    scene().CreateObject("Block")->AddComponent<MeshRenderer>(meshData, grey);
  std::shared_ptr<gfx::Material> colours[4];
  for (int i = 0; i < 4; ++i) colours[i] = std::make_shared<gfx::Material>(Color{0.2f * float(i), 0, 0, 1});
  auto addBalls = [&](int n) {
    // Neighbouring balls differ in colour, so drawn in creation order 100 balls would make 100
    // runs. The low batch count therefore depends on the items being grouped.
    for (int i = 0; i < n; ++i) Ball("Ball", {float(i), 0, 0}, colours[i % 4]);
  };
  addBalls(100);
  Build();
  const int batches = system.stats().batches;
  EXPECT_EQ(batches, 5);  // four ball colours and one block
  EXPECT_EQ(system.stats().meshItems, 103);
  addBalls(1900);
  Build();
  EXPECT_EQ(system.stats().batches, batches);
  // 2000 balls and 3 blocks: twenty times the balls, yet the number of batches must not move.
  EXPECT_EQ(system.stats().meshItems, 2003);

  // Every (mesh, colour) pair shows up as one contiguous run; the generated mesh has one id.
  std::set<gfx::MeshId> blockIds;
  size_t runs = 0;
  const auto& items = list.Meshes();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].mesh != gfx::BuiltinMesh::Ball) blockIds.insert(items[i].mesh);
    // A new run starts at the first item and wherever mesh or colour changes. Colour can stand for
    // the material because the five materials all have different ones.
    if (i == 0 || items[i].mesh != items[i - 1].mesh || !(items[i].color == items[i - 1].color)) ++runs;
  }
  EXPECT_EQ(blockIds.size(), 1u);
  // Ids of generated meshes lie above the built-in range, so the two kinds cannot be mistaken for
  // each other.
  EXPECT_GT(*blockIds.begin(), gfx::BuiltinMesh::kCount);
  EXPECT_EQ(runs, 5u);
}

TEST_F(RenderSystemTest, AFreedMeshNeverLendsItsIdToANewOne) {
  std::set<gfx::MeshId> ids;
  for (int i = 0; i < 50; ++i) {  // freed and re-made: the allocator tends to hand back the same address
    auto data = std::make_shared<const gfx::MeshData>(gfx::MeshShapes::Box());
    // The id is asked for before this pass runs a Build, so the record of the mesh freed at the
    // end of the last pass may still be there. Matching by address alone would then return the old
    // id.
    const gfx::MeshId id = system.MeshIdFor(data);
    EXPECT_EQ(system.MeshIdFor(data), id);
    ids.insert(id);
    for (int k = 0; k < 7; ++k) Build();  // the sweep of freed uploads runs now and then
  }
  // A reused id would be swallowed by the set and leave fewer than 50.
  EXPECT_EQ(ids.size(), 50u);
}

TEST_F(RenderSystemTest, EmittersTextsAndLightReachTheList) {
  // The font may be missing on the machine. The text checks are then skipped, but the particle and
  // light checks still run.
  auto font = gfx::Font::Load("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
  system.SetDefaultFont(font.get());
  GameObject* gate = scene().CreateObject("Gate");
  gate->SetPosition({0, 1, 0});
  gate->SetLocalScale({2, 2, 2});
  TextMesh* label = gate->AddComponent<TextMesh>("2x", 0.1f);
  label->color = {1, 1, 0, 1};
  // A label with no text must add no item, which is why one text is expected below and not two.
  scene().CreateObject("Empty")->AddComponent<TextMesh>("");
  ParticleEmitter* sparks = scene().CreateObject("Sparks")->AddComponent<ParticleEmitter>(ParticlePreset::Sparks);
  sparks->Play();
  Light* light = scene().CreateObject("Light")->AddComponent<Light>();
  light->settings.keyIntensity = 2;
  // The emitter needs some frames to give out particles before the list can hold billboards.
  Frames(2);

  Build();
  if (font) {
    ASSERT_EQ(list.Texts().size(), 1u);
    EXPECT_EQ(list.Texts()[0].text, "2x");
    // The label's height of 0.1 times the object's scale of 2.
    EXPECT_NEAR(list.Texts()[0].height, 0.2f, 1e-6f);  // with the object's scale
    EXPECT_NEAR(list.Texts()[0].position.y, 1, 1e-6f);
    Camera* camera = scene().CreateObject("Camera")->AddComponent<Camera>();
    camera->drawsWorldTexts = false;
    Build();
    EXPECT_TRUE(list.Texts().empty()) << "a camera that draws no world texts";
    // With this camera hidden its drawsWorldTexts setting no longer counts, and the texts come
    // back for the next checks.
    camera->gameObject().SetActive(false);
    // Texts of a lower sorting order draw first, under the others, wherever they are in the scene.
    scene().CreateObject("Score")->AddComponent<TextMesh>("+1")->sortingOrder = -1;
    scene().CreateObject("Later")->AddComponent<TextMesh>("5x");
    Build();
    ASSERT_EQ(list.Texts().size(), 3u);
    EXPECT_EQ(list.Texts()[0].text, "+1");
    // Neither "2x" nor "5x" sets a sorting order, so they tie and keep the order in which they
    // were made.
    EXPECT_EQ(list.Texts()[1].text, "2x");
    EXPECT_EQ(list.Texts()[2].text, "5x");
  }
  EXPECT_GT(list.Billboards().size(), 0u);
  // One billboard for each live particle, so the two counts must match exactly.
  EXPECT_EQ(list.Billboards().size(), sparks->particleCount());
  EXPECT_FLOAT_EQ(list.lighting.keyIntensity, 2);

  sparks->gameObject().SetActive(false);  // a hidden effect is cleared, not frozen
  Build();
  EXPECT_EQ(list.Billboards().size(), 0u);
  EXPECT_EQ(sparks->particleCount(), 0u);
}

TEST_F(RenderSystemTest, OneShotEmitterDestroysItsObjectWhenDone) {
  ParticleEmitter* poof = scene().CreateObject("Poof")->AddComponent<ParticleEmitter>(ParticlePreset::Poof);
  poof->destroyWhenDone = true;
  poof->Play();
  // The handle can still be asked after the object is gone; the raw poof pointer must not be used
  // once Simulate has run. The two checks show the object alive early in the effect and gone after
  // it has run out.
  Handle<GameObject> h(&poof->gameObject());
  Frames(5);
  EXPECT_TRUE(h);
  Simulate(5);
  EXPECT_FALSE(h);
}

TEST_F(RenderSystemTest, DemoStageBuildsHeadlessWithAFewBatches) {
  DemoStageOptions o;
  o.balls = 2000;
  BuildDemoStage(scene(), o);
  Frames(1);
  Build();
  // At least the 2000 balls, as the stage may add pieces of its own. The small batch limit below
  // shows that the count follows meshes and materials, not balls.
  EXPECT_GE(system.stats().meshItems, 2000);
  EXPECT_LE(system.stats().batches, 16);
  EXPECT_FLOAT_EQ(list.camera.nearClip, 0.1f);
}

// ---- The canvas adapter ----

UiQuad Upright(float x, float y, float w, float h, Color c) {
  UiQuad q;
  // Corners run bottom-left, top-left, top-right, bottom-right with y up. The gradient and
  // rotation tests rely on this order.
  q.corners[0] = {x, y};
  q.corners[1] = {x, y + h};
  q.corners[2] = {x + w, y + h};
  q.corners[3] = {x + w, y};
  q.size = {w, h};
  q.color = c;
  return q;
}

// Bounds of the vertices of batch `b` in canvas units.
void Bounds(const gfx::UiList& l, size_t b, Vec2& lo, Vec2& hi) {
  const gfx::UiBatch& batch = l.Batches()[b];
  // Starts inside out so that the first vertex sets both bounds; a batch without quads would leave
  // lo above hi.
  lo = {1e9f, 1e9f};
  hi = {-1e9f, -1e9f};
  // first counts vertices while quads counts quads, with four vertices to each.
  for (uint32_t i = batch.first; i < batch.first + batch.quads * 4; ++i) {
    const gfx::UiVertex& v = l.Vertices()[i];
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
  }
}

TEST(RenderSystemCanvas, QuadsFlipToTopLeftCanvasUnits) {
  UiDrawList ui;
  ui.screenWidth = 540;
  ui.screenHeight = 960;
  ui.AddQuad() = Upright(100, 800, 200, 100, {1, 0, 0, 1});  // near the top of the screen
  gfx::UiList out;
  RenderSystem::ConvertUi(ui, 0.5f, nullptr, out);  // two canvas units a pixel
  ASSERT_EQ(out.Batches().size(), 1u);
  Vec2 lo, hi;
  Bounds(out, 0, lo, hi);
  // The pixel rectangle x 100..300, y-up 800..900 is canvas x 200..600, y-down 120..320, plus an
  // edge margin of a couple of units for the smoothed outline.
  EXPECT_NEAR(lo.x, 200, 3);
  EXPECT_NEAR(hi.x, 600, 3);
  // The flip uses the screen height before the scale: (960 - 900) / 0.5 = 120 for the top edge and
  // (960 - 800) / 0.5 = 320 for the bottom.
  EXPECT_NEAR(lo.y, 120, 3);
  EXPECT_NEAR(hi.y, 320, 3);
  EXPECT_EQ(out.Vertices()[0].color[0], 255);
}

TEST(RenderSystemCanvas, ClipsFillsRotationAndInvisibleItems) {
  UiDrawList ui;
  ui.screenWidth = 100;
  ui.screenHeight = 100;
  // A clip is given as its least x and y, then its greatest x and y, with y up. That makes it 60 -
  // 10 = 50 wide and 50 - 10 = 40 high.
  ui.clips.push_back({10, 10, 60, 50});
  UiQuad& clipped = ui.AddQuad() = Upright(0, 0, 100, 100, {1, 1, 1, 1});
  // An index into ui.clips. The reference is finished with before the next AddQuad, so it does not
  // matter if adding a quad moves the stored ones.
  clipped.clip = 0;
  UiQuad& bar = ui.AddQuad() = Upright(0, 0, 100, 20, {0, 1, 0, 1});
  bar.fillMethod = UiFillMethod::Horizontal;
  bar.fillAmount = 0.25f;
  ui.AddQuad() = Upright(0, 0, 50, 50, {0, 0, 0, 0});  // transparent: nothing drawn
  UiQuad& empty = ui.AddQuad() = Upright(0, 0, 50, 50, {1, 1, 1, 1});
  empty.fillMethod = UiFillMethod::Vertical;
  empty.fillAmount = 0;
  UiQuad turned = Upright(40, 40, 20, 10, {0, 0, 1, 1});
  // Turned 90 degrees about its centre (50, 45): bottom-left now at (55, 35).
  turned.corners[0] = {55, 35};
  turned.corners[1] = {45, 35};
  turned.corners[2] = {45, 55};
  turned.corners[3] = {55, 55};
  ui.AddQuad() = turned;

  gfx::UiList out;
  RenderSystem::ConvertUi(ui, 1, nullptr, out);
  // Five quads go in; the transparent one and the one filled to zero add nothing. The other three
  // differ in clip, so they cannot share a batch.
  ASSERT_EQ(out.Batches().size(), 3u);  // clipped, bar (own clip), turned
  const gfx::Rect c = out.Batches()[0].clip;
  EXPECT_FLOAT_EQ(c.x, 10);
  EXPECT_FLOAT_EQ(c.y, 50);  // 100 - yMax
  EXPECT_FLOAT_EQ(c.w, 50);
  EXPECT_FLOAT_EQ(c.h, 40);
  const gfx::Rect fill = out.Batches()[1].clip;  // a quarter of the width from the left
  EXPECT_FLOAT_EQ(fill.x, 0);
  // A partial fill is made by clipping the full quad: 0.25 of 100 units.
  EXPECT_FLOAT_EQ(fill.w, 25);
  // A negative width marks a batch without a clip; the bar's own clip must not carry over to the
  // quad after it.
  EXPECT_LT(out.Batches()[2].clip.w, 0);  // no clip after the bar
  Vec2 lo, hi;
  Bounds(out, 2, lo, hi);
  // The turned corners span 10 across and 20 up; the tolerance leaves room for the smoothed edge
  // on both sides.
  EXPECT_NEAR(hi.y - lo.y, 20, 4);  // tall now, not wide
  EXPECT_NEAR(hi.x - lo.x, 10, 4);
}

TEST(RenderSystemCanvas, TextRunsUseTheFontAndItsMeasureIsInstalled) {
  auto font = gfx::Font::Load("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
  if (!font) GTEST_SKIP() << "no UI font installed";
  UiDrawList ui;
  ui.screenWidth = 200;
  ui.screenHeight = 100;
  UiTextRun& t = ui.AddText();
  const UiQuad box = Upright(0, 0, 200, 100, {});
  std::copy(std::begin(box.corners), std::end(box.corners), t.corners);
  t.size = box.size;
  t.text = "Play";
  t.fontSize = 40;
  t.color = {1, 1, 1, 1};
  gfx::UiList out;
  RenderSystem::ConvertUi(ui, 1, font.get(), out);
  ASSERT_EQ(out.Batches().size(), 1u);
  EXPECT_EQ(out.Batches()[0].font, font.get());
  // One quad for each of the four letters of "Play".
  EXPECT_EQ(out.Batches()[0].quads, 4u);
  // The last argument empties the list and then passes it on, so the check below sees this call's
  // result alone. Without a font the text is left out.
  RenderSystem::ConvertUi(ui, 1, nullptr, out = {});
  EXPECT_TRUE(out.Empty());

  RenderSystem::InstallTextMeasure(font.get());
  const std::string wide = "WWWW", narrow = "iiii";
  TextMeasureRequest r;
  r.fontSize = 36;
  // The request keeps a pointer to the string, so both strings have to outlive the measuring.
  r.text = &wide;
  const float w = TextMeasure::Measure(r).x;
  r.text = &narrow;
  EXPECT_GT(w, TextMeasure::Measure(r).x * 1.5f);  // the estimate would call them equal
  // Goes back to the estimate before the font, handed over as a raw pointer, goes out of scope
  // with this test.
  RenderSystem::InstallTextMeasure(nullptr);
  EXPECT_FLOAT_EQ(TextMeasure::Measure(r).x, TextMeasure::Estimate(r).x);
}

constexpr const char* kLatin = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

TEST_F(RenderSystemTest, CanvasesBehindTheSceneGoToTheBackgroundList) {
  Input::SetScreenSize(540, 960);
  GameObject* back = scene().CreateObject("BkgdCanvas");
  // The low sorting order sends this canvas to the background list, while the one that leaves its
  // order alone goes to the overlay.
  back->AddComponent<Canvas>()->sortingOrder = -100;
  GameObject* panel = scene().CreateObject("Panel", back);
  // On a 540 x 960 screen the canvas is 1080 x 1920 units, so a centred panel of that size reaches
  // from edge to edge.
  RectTransform::Of(*panel).Place({0.5f, 0.5f}, {0, 0}, {1080, 1920});
  panel->AddComponent<Image>();
  panel->AddComponent<UICornersGradient>()->m_topLeftColor = {0, 0, 1, 1};
  GameObject* ui = scene().CreateObject("GameCanvas");
  ui->AddComponent<Canvas>();
  GameObject* button = scene().CreateObject("Button", ui);
  RectTransform::Of(*button).Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  button->AddComponent<Image>()->shape = UiShape::RoundedRect;

  Build();
  EXPECT_FALSE(list.background.Empty());
  EXPECT_FALSE(list.overlay.Empty());
  // Four vertices are one quad; a panel that strayed into the overlay would add more.
  EXPECT_EQ(list.overlay.Vertices().size(), 4u) << "only the button is drawn over the stage";
  float top = 1e9f;
  for (const gfx::UiVertex& v : list.background.Vertices()) top = std::min(top, v.y);
  EXPECT_NEAR(top, 0, 1) << "the panel fills the canvas from its top";
  Input::Reset();
}

TEST_F(RenderSystemTest, ATextRunsOwnFontIsLoadedOnceAndTheDefaultStandsInForTheRest) {
  auto latin = gfx::Font::Load(kLatin);
  if (!latin || !FileIO::Exists(kCjk)) GTEST_SKIP() << "the UI fonts are not installed";
  system.SetDefaultFont(latin.get());
  EXPECT_EQ(system.FontFor("", 0), latin.get());
  EXPECT_EQ(system.FontFor(kLatin, 0), latin.get()) << "the default's own file is the default";
  gfx::Font* chinese = system.FontFor(kCjk, 2);
  // Stops the test here if the face fell back to the default, since the font checks that follow
  // need two different fonts.
  ASSERT_NE(chinese, latin.get());
  EXPECT_EQ(chinese->Path(), kCjk);
  EXPECT_EQ(system.FontFor(kCjk, 2), chinese);
  EXPECT_NE(system.FontFor(kCjk, 1), chinese) << "each face of a collection is its own font";
  // Empties the history so that the count below covers just the two failing lookups. The second
  // must remember the failure instead of trying the file again.
  Log::Reset();
  EXPECT_EQ(system.FontFor("/nonexistent/face.ttf", 0), latin.get());
  EXPECT_EQ(system.FontFor("/nonexistent/face.ttf", 0), latin.get());
  EXPECT_EQ(Log::History().size(), 1u) << "one failed load, one log line";

  // A localised screen's Chinese label draws from the Chinese face, the rest from the default.
  Input::SetScreenSize(540, 960);
  GameObject* canvas = scene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* a = scene().CreateObject("Title", canvas);
  RectTransform::Of(*a).Place({0.5f, 0.5f}, {0, 200}, {800, 200});
  Text* title = a->AddComponent<Text>();
  // Six UTF-8 bytes for two characters, written as escapes so that the source file's encoding does
  // not matter.
  title->SetText("\xe5\xbc\x80\xe5\xa7\x8b");  // "start" in Chinese
  title->SetFont(FontFace{kCjk, 2});
  GameObject* b = scene().CreateObject("Score", canvas);
  RectTransform::Of(*b).Place({0.5f, 0.5f}, {0, -200}, {800, 200});
  b->AddComponent<Text>()->SetText("148");
  Build();
  std::set<const gfx::Font*> fonts;
  for (const gfx::UiBatch& batch : list.overlay.Batches()) fonts.insert(batch.font);
  // Comparing the whole set shows that both fonts are used and that no batch was drawn with
  // another one.
  EXPECT_EQ(fonts, (std::set<const gfx::Font*>{chinese, latin.get()}));

  system.InstallTextMeasure();  // measures with the text's own face
  EXPECT_GT(title->preferredSize().x, 0);
  // The installed measure works through this test's system, which is destroyed with the fixture,
  // so it has to be taken out first.
  RenderSystem::InstallTextMeasure(nullptr);
  Input::Reset();
}

TEST(RenderSystemCanvas, SpritesDrawTheirTextureElseTheIconTheyNameElseTheirBox) {
  UiDrawList ui;
  ui.screenWidth = 300;
  ui.screenHeight = 100;
  const char* names[] = {"star", "coin", "unknown"};
  for (int i = 0; i < 3; ++i) {
    UiQuad& q = ui.AddQuad() = Upright(float(i) * 100, 0, 100, 100, {1, 1, 1, 1});
    q.shape = UiShape::Sprite;
    q.sprite = names[i];
  }
  CanvasResources res;
  std::vector<std::string> asked;
  // Zero means there is no such texture, which sends the sprite on to its icon or its box.
  res.texture = [&](const std::string& name) -> gfx::TextureId {
    asked.push_back(name);
    return name == "star" ? 7 : 0;
  };
  gfx::UiList back, out;
  RenderSystem::ConvertUi(ui, 1, res, back, out);
  EXPECT_TRUE(back.Empty());
  // Each name is asked for once, in drawing order, whether or not a texture is found.
  EXPECT_EQ(asked, (std::vector<std::string>{"star", "coin", "unknown"}));
  ASSERT_FALSE(out.Batches().empty());
  EXPECT_EQ(out.Batches()[0].texture, 7u);
  EXPECT_EQ(int(out.Vertices()[0].params[0]), gfx::UiList::kImage);
  size_t quads = 0;
  for (const gfx::UiBatch& b : out.Batches()) quads += b.quads;
  // One quad for each sprite would make three, so a higher count means the coin became several
  // shapes.
  EXPECT_GT(quads, 3u) << "the coin icon is drawn from several shapes";
  // Output keeps the order of input, so the last vertex belongs to the unknown sprite.
  const gfx::UiVertex& last = out.Vertices().back();
  EXPECT_EQ(int(last.params[0]), gfx::UiList::kRoundBox) << "an unknown name is its plain box";
  // The shape holds half sizes, 100 / 2 = 50, and its third value is the corner radius, zero for a
  // plain box.
  EXPECT_FLOAT_EQ(last.shape[0], 50);
  EXPECT_FLOAT_EQ(last.shape[2], 0);
}

TEST(RenderSystemCanvas, SpriteFilesAreFoundByNameUnderTheAssets) {
  const std::string dir = testing::TempDir() + "plk_sprites";
  ASSERT_TRUE(FileIO::MakeDirs(FileIO::Join(dir, "sprites")));
  // Just the start of a PNG signature: finding the file by name needs it to exist, not to be a
  // whole image.
  const uint8_t bytes[] = {0x89, 'P', 'N', 'G'};
  ASSERT_TRUE(FileIO::WriteAtomic(FileIO::Join(dir, "sprites/chestLid.png"), bytes, sizeof bytes));
  Resources::SetAssetsFolder(dir);
  EXPECT_EQ(RenderSystem::SpritePath("chestLid"), FileIO::Join(dir, "sprites/chestLid.png"));
  EXPECT_EQ(RenderSystem::SpritePath("missing"), "");
  // This path leads back to the very file written above, so it is the form of the name that gets
  // it refused, not a missing file.
  EXPECT_EQ(RenderSystem::SpritePath("../sprites/chestLid"), "") << "names stay inside the folder";
  RenderSystem system;  // without a renderer there is no texture to load
  EXPECT_EQ(system.SpriteTexture("chestLid"), 0u);
  // The folder is shared by the process, so it is cleared for the tests that follow.
  Resources::SetAssetsFolder("");
}

TEST(RenderSystemCanvas, GradientsKeepRoundedCornersAndTurns) {
  UiDrawList ui;
  ui.screenWidth = 200;
  ui.screenHeight = 200;
  UiQuad q = Upright(0, 0, 200, 100, {1, 1, 1, 1});
  q.shape = UiShape::RoundedRect;
  q.radius = 20;
  q.gradient = true;
  q.cornerColors[0] = q.cornerColors[3] = {0, 0, 1, 1};  // bottom blue
  q.cornerColors[1] = q.cornerColors[2] = {1, 0, 0, 1};  // top red
  ui.AddQuad() = q;
  gfx::UiList out;
  RenderSystem::ConvertUi(ui, 1, nullptr, out);
  ASSERT_FALSE(out.Empty());
  uint8_t minRed = 255, maxRed = 0;
  // The check covers each vertex, so a gradient cut into plain pieces without the rounded outline
  // would fail.
  for (const gfx::UiVertex& v : out.Vertices()) {
    EXPECT_EQ(int(v.params[0]), gfx::UiList::kRoundBox);
    EXPECT_FLOAT_EQ(v.shape[2], 20);
    minRed = std::min(minRed, v.color[0]);
    maxRed = std::max(maxRed, v.color[0]);
  }
  // Red must run the whole way, from 0 at the blue bottom to 255 at the top; a quad in one flat
  // colour would give equal ends.
  EXPECT_EQ(minRed, 0);
  EXPECT_EQ(maxRed, 255);
}

}  // namespace
}  // namespace plk
