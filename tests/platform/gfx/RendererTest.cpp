/*
 * Draws real frames offscreen and judges them by the pixels read back and by the renderer's
 * statistics. The usual path is to fill a DrawList, call Render, call ReadPixels, and then look at
 * a few pixels or at figures for the whole picture. All tests share one window and one renderer,
 * so state carries over between them, and a test that picks another window size goes back to 540
 * by 960 at its end. On a machine without OpenGL each test is skipped instead of failing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/FileIO.h"
#include "platform/gfx/DemoScene.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Window.h"

using namespace plk;
using namespace plk::gfx;

namespace {

// One offscreen context for the whole suite: creating GL contexts is slow on software renderers.
class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WindowConfig cfg;
    cfg.offscreen = true;
    // release() hands ownership to the plain static pointers, and TearDownTestSuite deletes both.
    window_ = Window::Open(cfg).release();
    // Made only when there is a window, so a null renderer_ covers both ways of failing and SetUp
    // has one pointer to check.
    if (window_) renderer_ = Renderer::Create(*window_).release();
  }
  static void TearDownTestSuite() {
    // The renderer goes first, as it was created on the window and its context.
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies can use both pointers
    // without a check.
    if (!renderer_) GTEST_SKIP() << "no OpenGL context on this machine";
  }
  static Window* window_;
  static Renderer* renderer_;
};
Window* RendererTest::window_ = nullptr;
Renderer* RendererTest::renderer_ = nullptr;

struct PixelStats {
  int distinctColours = 0;
  double meanLuma = 0;
};

PixelStats Measure(const std::vector<uint8_t>& px) {
  PixelStats s;
  std::vector<bool> seen(1 << 15, false);
  double sum = 0;
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    // Keeps the top five bits of each channel, so shades that barely differ count as one. Pure red
    // gives 31 << 10 = 31744, and the largest key is 32767, the last slot of seen.
    int key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
    if (!seen[size_t(key)]) { seen[size_t(key)] = true; ++s.distinctColours; }
    // The weights add up to 1, so the luma stays between 0 and 255 like the channels.
    sum += 0.3 * px[i] + 0.59 * px[i + 1] + 0.11 * px[i + 2];
  }
  s.meanLuma = sum / double(px.size() / 4);
  return s;
}

}  // namespace

TEST_F(RendererTest, DemoSceneRendersAFullPictureInAFewDrawCalls) {
  window_->SetSize(540, 960);
  auto demo = DemoScene::Create(renderer_);
  DrawList frame;
  demo->Build(frame, 0.35f, 540, 960);
  renderer_->Render(frame);

  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  PixelStats s = Measure(px);
  EXPECT_GT(s.distinctColours, 500) << "a lit scene has many shades, a blank or flat frame has few";
  // The two luma limits rule out a frame that is almost black or almost white.
  EXPECT_GT(s.meanLuma, 40);
  EXPECT_LT(s.meanLuma, 240);

  const RenderStats& st = renderer_->Stats();
  EXPECT_GE(st.meshInstances, 240);
  // Hundreds of balls, pegs, walls and the confetti stay a handful of calls.
  EXPECT_LT(st.drawCalls, 30);

  std::string out = std::string(PLINKRA_SOURCE_DIR) + "/build/backend-demo.png";
  EXPECT_TRUE(renderer_->Screenshot(out));
  EXPECT_TRUE(FileIO::Exists(out));
}

TEST_F(RendererTest, DrawCallsDoNotGrowWithTheNumberOfBalls) {
  auto demo = DemoScene::Create(renderer_);
  DrawList frame;
  int calls[2];
  const int counts[2] = {50, 2000};
  for (int i = 0; i < 2; ++i) {
    demo->SetBallCount(counts[i]);
    demo->Build(frame, 0.2f, 540, 960);
    renderer_->Render(frame);
    calls[i] = renderer_->Stats().drawCalls;
  }
  // Equal and not just close: forty times the balls must fit into the same calls.
  EXPECT_EQ(calls[0], calls[1]);
}

namespace {

std::array<int, 3> PixelAt(const std::vector<uint8_t>& px, int w, int x, int y) {
  // Four bytes a pixel, with row 0 at the top of the picture; the fourth byte is left out of the
  // result.
  size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
  return {px[i], px[i + 1], px[i + 2]};
}

}  // namespace

TEST_F(RendererTest, GlassBlendsOverWhatIsBehindAndTheCanvasDrawsOnTop) {
  window_->SetSize(200, 200);
  DrawList f;
  f.camera.position = {0, 0, -3};
  f.camera.background = {0, 0, 0, 1};
  Material red({1, 0, 0, 1});
  // Without lighting a pixel shows the plain material colour, which makes exact values possible
  // below.
  red.lit = false;
  Material glass({0, 0, 1, 0.5f});
  glass.lit = false;
  glass.transparent = true;
  f.AddMesh(BuiltinMesh::Box, red, Mat4::TRS({0, 0, 0}, {}, {2, 2, 0.1f}));
  // The camera looks along +z from z = -3, so the glass at -1 is nearer than the red box at 0 and
  // covers only the middle of it.
  f.AddMesh(BuiltinMesh::Box, glass, Mat4::TRS({0, 0, -1}, {}, {0.5f, 0.5f, 0.1f}));
  // Canvas units are smaller than pixels in this window: the 200-unit square covers pixel (3, 3)
  // but reaches neither the centre nor the bottom row.
  f.overlay.FillRect({0, 0, 200, 200}, {1, 1, 1, 1});  // the canvas's top-left corner
  renderer_->Render(f);
  std::vector<uint8_t> px;
  int w, h;
  ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
  ASSERT_EQ(w, 200);
  auto centre = PixelAt(px, w, 100, 100);
  // Half of the red behind plus half of the blue glass: 0.5 * 255 is about 128 in each channel.
  EXPECT_NEAR(centre[0], 128, 3);
  EXPECT_NEAR(centre[2], 128, 3);
  auto beside = PixelAt(px, w, 100, 140);  // red box without glass in front
  EXPECT_EQ(beside, (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(PixelAt(px, w, 3, 3), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(PixelAt(px, w, 3, 199), (std::array<int, 3>{0, 0, 0}));
  window_->SetSize(540, 960);
}

// A green box cut through its middle by a red plate: its front face is in front of the plate, its
// back face behind it, so a box that culled the wrong faces would show red.
TEST_F(RendererTest, ClosedBoxesKeepTheirFrontFacesMirroredOrNot) {
  window_->SetSize(200, 200);
  struct Case { const char* name; Vec3 left, right; };
  // Mirroring along one axis reverses the winding of the triangles, and mirroring along two puts
  // it back. The last case mixes both kinds among boxes of the same mesh and material, which could
  // otherwise be drawn together.
  const Case cases[] = {
      {"plain", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
      {"mirrored in x", {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}},
      {"mirrored twice", {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}},
      {"one of the run mirrored", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}},
  };
  for (const Case& c : cases) {
    DrawList f;
    f.camera.position = {0, 0, -3};
    f.camera.background = {0, 0, 0, 1};
    Material red({1, 0, 0, 1}), green({0, 1, 0, 1});
    red.lit = green.lit = false;
    // The plate is 0.02 thick at z = 0, while the boxes reach from -0.25 to 0.25, so each sticks
    // out on both sides of it.
    f.AddMesh(BuiltinMesh::Box, red, Mat4::TRS({0, 0, 0}, {}, {3, 3, 0.02f}));
    f.AddMesh(BuiltinMesh::Box, green, Mat4::TRS({-0.4f, 0, 0}, {}, c.left));
    f.AddMesh(BuiltinMesh::Box, green, Mat4::TRS({0.4f, 0, 0}, {}, c.right));
    renderer_->Render(f);
    std::vector<uint8_t> px;
    int w, h;
    ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
    const std::array<int, 3> seen = {0, 255, 0};
    // A box looks the same mirrored and stays in place, so the same two pixels serve for every
    // case.
    EXPECT_EQ(PixelAt(px, w, 80, 100), seen) << c.name << ": the left box";
    EXPECT_EQ(PixelAt(px, w, 120, 100), seen) << c.name << ": the right box";
  }
  window_->SetSize(540, 960);
}

TEST_F(RendererTest, AResizeReachesTheEventPumpAndTheFrameTarget) {
  // Empties the queue, so an earlier resize cannot be taken for the one made next.
  window_->PollEvents();
  window_->SetSize(600, 800);
  bool resized = false;
  for (const InputEvent& e : window_->PollEvents())
    resized = resized || (e.type == InputEventType::Resize && e.width == 600 && e.height == 800);
  EXPECT_TRUE(resized);
  // An empty list is enough to get a frame of the new size to read back.
  renderer_->Render(DrawList{});
  std::vector<uint8_t> px;
  int w, h;
  ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 800);
  const std::string out = std::string(PLINKRA_SOURCE_DIR) + "/build/resize-shot.png";
  ASSERT_TRUE(renderer_->Screenshot(out));
  auto bytes = FileIO::ReadBytes(out);
  // The size check also keeps the iterators below within the data.
  ASSERT_TRUE(bytes && bytes->size() > 8);
  // The first byte of a PNG file is not a letter; the next three spell the format's name.
  EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");
  // The screenshot reads back as a sprite; a missing file gives no texture and a log line.
  EXPECT_NE(renderer_->LoadTexture(out), 0u);
  EXPECT_EQ(renderer_->LoadTexture("/nonexistent/sprite.png"), 0u);
  window_->SetSize(540, 960);
}

TEST_F(RendererTest, WorldTextShowsItsGlyphs) {
  auto font = Font::Load("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
  if (!font) GTEST_SKIP() << "the Latin font is not installed";
  window_->SetSize(200, 200);
  DrawList f;
  f.camera.position = {0, 0, -2};
  f.camera.background = {0, 0, 0, 1};
  WorldText t;
  t.font = font.get();
  // The height of 0.8 is in world units, seen from 2 units away, so the label takes up a good part
  // of the frame without filling it.
  t.text = "2x";
  t.height = 0.8f;
  f.AddText(t);
  renderer_->Render(f);
  std::vector<uint8_t> px;
  int w, h;
  ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
  int lit = 0;
  for (size_t i = 0; i < px.size(); i += 4) lit += px[i] > 128;
  EXPECT_GT(lit, 400) << "the label's strokes cover part of the frame";
  // The upper limit catches glyphs drawn as solid blocks, which would also pass the check above.
  EXPECT_LT(lit, 200 * 200 / 2);
  window_->SetSize(540, 960);
}

TEST_F(RendererTest, CanvasSheetDrawsIconsShapesAndText) {
  window_->SetSize(540, 960);
  auto demo = DemoScene::Create(renderer_);
  DrawList frame;
  demo->BuildCanvasSheet(frame, 540, 960);
  renderer_->Render(frame);
  std::vector<uint8_t> px;
  int w, h;
  ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
  // Far more shades than flat shapes alone would give.
  EXPECT_GT(Measure(px).distinctColours, 300);
  EXPECT_LT(frame.overlay.Batches().size() + frame.background.Batches().size(), 6u)
      << "shapes and text of one font share batches";
  // A batch draws in a few calls: each big quad with only the shader features it needs.
  EXPECT_LT(renderer_->Stats().drawCalls, 16);
  EXPECT_TRUE(renderer_->Screenshot(std::string(PLINKRA_SOURCE_DIR) + "/build/backend-canvas.png"));
}

TEST_F(RendererTest, BallSkinPatternsTurnWithTheBall) {
  window_->SetSize(200, 200);
  struct Case { const char* label; float turnDeg; bool blueOnTop; };
  const Case cases[] = {{"upright", 0, true}, {"upside down", 180, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DrawList f;
    f.camera.position = {0, 0, -3};
    // Takes shadows out of the picture, so the colours depend on the pattern and the plain
    // shading.
    f.lighting.shadowStrength = 0;
    Material skin({1, 0, 0, 1}, 0.2f);
    skin.pattern = SkinPattern::Halves;
    skin.SetColor("_SecondColor", {0, 0, 1, 1});
    // A half turn about z, the axis the camera looks along, swaps top and bottom and keeps the
    // same side of the ball in view.
    f.AddMesh(BuiltinMesh::Ball, skin, Mat4::TRS({0, 0, 0}, Quat::Euler(0, 0, c.turnDeg), {1.5f, 1.5f, 1.5f}));
    renderer_->Render(f);
    std::vector<uint8_t> px;
    int w, h;
    ASSERT_TRUE(renderer_->ReadPixels(px, w, h));
    auto top = PixelAt(px, w, 100, 60), bottom = PixelAt(px, w, 100, 140);
    // The ball is lit, so exact values would depend on shading. Asking which of red and blue is
    // stronger is enough to tell the halves apart.
    EXPECT_EQ(top[2] > top[0], c.blueOnTop);
    EXPECT_EQ(bottom[2] > bottom[0], !c.blueOnTop);
  }
  window_->SetSize(540, 960);
}

TEST_F(RendererTest, AStillFrameReusesItsShadowMapAndAMoveRedrawsIt) {
  window_->SetSize(200, 200);
  // Builds a new list on each call, so reusing the shadow map has to rest on equal contents and
  // not on being handed the same list.
  auto frameWithBoxAt = [](float x) {
    DrawList f;
    f.camera.position = {0, 3, -3};
    f.camera.rotation = Quat::Euler(45, 0, 0);
    f.lighting.keyDirection = {0, -1, 0.2f};
    Material white({1, 1, 1, 1});
    f.AddMesh(BuiltinMesh::Box, white, Mat4::TRS({0, -0.05f, 0}, {}, {3, 0.1f, 3}));
    // The floor's top is at y = 0 and the box's underside at 0.3 - 0.25 = 0.05, so the box floats
    // just above the surface that takes its shadow.
    f.AddMesh(BuiltinMesh::Box, white, Mat4::TRS({x, 0.3f, 0}, {}, {0.5f, 0.5f, 0.5f}));
    return f;
  };
  std::vector<uint8_t> first, again, moved;
  int w, h;
  // The renderer may still hold a map from another test; this scene differs, so a fresh one is
  // expected.
  renderer_->Render(frameWithBoxAt(0));
  EXPECT_TRUE(renderer_->Stats().shadowMapDrawn);
  ASSERT_TRUE(renderer_->ReadPixels(first, w, h));
  renderer_->Render(frameWithBoxAt(0));
  EXPECT_FALSE(renderer_->Stats().shadowMapDrawn) << "nothing moved";
  ASSERT_TRUE(renderer_->ReadPixels(again, w, h));
  EXPECT_EQ(first, again) << "the kept map casts the same shadow";
  renderer_->Render(frameWithBoxAt(0.6f));
  EXPECT_TRUE(renderer_->Stats().shadowMapDrawn);
  ASSERT_TRUE(renderer_->ReadPixels(moved, w, h));
  // Guards the equality check above: it shows that moving the box does change the picture.
  EXPECT_NE(first, moved);
  window_->SetSize(540, 960);
}
