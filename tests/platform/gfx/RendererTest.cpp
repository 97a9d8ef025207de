#include <gtest/gtest.h>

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
    window_ = Window::Open(cfg).release();
    if (window_) renderer_ = Renderer::Create(*window_).release();
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }
  void SetUp() override {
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
    int key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
    if (!seen[size_t(key)]) { seen[size_t(key)] = true; ++s.distinctColours; }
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
  EXPECT_GT(s.meanLuma, 40);
  EXPECT_LT(s.meanLuma, 240);

  const RenderStats& st = renderer_->Stats();
  EXPECT_GE(st.meshInstances, 700);
  // Seven hundred balls, pegs, walls and the confetti stay a handful of calls.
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
  EXPECT_EQ(calls[0], calls[1]);
}
