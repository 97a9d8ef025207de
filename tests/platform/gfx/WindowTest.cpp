/*
 * Opens a window in two ways, through SDL's offscreen driver and as an offscreen OpenGL ES
 * context, and draws one frame of the demo scene in each. The pixels are then read back and their
 * average brightness shows that something was drawn. A machine that can't give a context skips the
 * test instead of failing it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/DemoScene.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Window.h"

using namespace plk::gfx;

// SDL's own offscreen driver: a real SDL window and GL context with no X server at all.
TEST(Window, SdlOffscreenDriverDrawsWithoutADisplay) {
  // SDL picks its video driver from the environment, so this has to be set before the window
  // opens. It is unset right after, ahead of the skip, so later tests don't inherit it.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowConfig cfg;
  cfg.width = 270;
  cfg.height = 480;
  auto window = Window::Open(cfg);
  unsetenv("SDL_VIDEODRIVER");
  if (!window) GTEST_SKIP() << "no OpenGL context on this machine";
  EXPECT_FALSE(window->IsOffscreen()) << "SDL made the window";
  EXPECT_EQ(window->Width(), 270);
  auto renderer = Renderer::Create(*window, RenderSettings{0});
  ASSERT_NE(renderer, nullptr);
  auto demo = DemoScene::Create(renderer.get());
  DrawList frame;
  demo->Build(frame, 0.2f, window->Width(), window->Height());
  window->PollEvents();
  renderer->Render(frame);
  window->Present();
  std::vector<uint8_t> px;
  int w, h;
  ASSERT_TRUE(renderer->ReadPixels(px, w, h));
  ASSERT_EQ(w * h, 270 * 480);
  long sum = 0;
  // Pixels are four bytes each, and the second one, green, stands for brightness. With 129600
  // pixels the integer average passes 40 once the sum reaches 41 * 129600 = 5313600.
  for (size_t i = 0; i < px.size(); i += 4) sum += px[i + 1];
  EXPECT_GT(sum / (w * h), 40) << "not a blank frame";
}

// Every shader compiles as GLSL ES 3.00 and the demo draws on an OpenGL ES 3.0 context.
TEST(Window, TheRendererRunsOnOpenGlEs3) {
  WindowConfig cfg;
  cfg.offscreen = true;
  cfg.gles = true;
  cfg.width = 270;
  cfg.height = 480;
  auto window = Window::Open(cfg);
  if (!window) GTEST_SKIP() << "no OpenGL ES context on this machine";
  EXPECT_NE(window->GlDescription().find("OpenGL ES"), std::string::npos);
  auto renderer = Renderer::Create(*window);
  ASSERT_NE(renderer, nullptr) << "a shader left the GLES 3.0 subset";
  auto demo = DemoScene::Create(renderer.get());
  DrawList frame;
  demo->Build(frame, 0.2f, 270, 480);
  renderer->Render(frame);
  std::vector<uint8_t> px;
  int w, h;
  ASSERT_TRUE(renderer->ReadPixels(px, w, h));
  long sum = 0;
  for (size_t i = 0; i < px.size(); i += 4) sum += px[i + 1];
  EXPECT_GT(sum / (w * h), 40);
  EXPECT_TRUE(renderer->Screenshot(std::string(PLINKRA_SOURCE_DIR) + "/build/backend-gles.png"));
}
