#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/App.h"
#include "platform/FileIO.h"
#include "platform/render/DemoStage.h"
#include "platform/render/WindowPresenter.h"
#include "platform/ui/Input.h"
#include "tests/platform/SceneFixture.h"

namespace plk {
namespace {

uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// The whole window path on whatever GL this machine has (offscreen EGL without a display).
TEST(WindowPresenter, DrawsTheSceneAndWritesAScreenshotOfTheWindowSize) {
  Log::SetEcho(false);
  AppOptions options;
  options.windowWidth = 270;
  options.windowHeight = 480;
  std::unique_ptr<Presenter> presenter = WindowPresenter::Factory()();
  std::string error;
  if (!presenter->Open(options, &error)) GTEST_SKIP() << "no OpenGL context: " << error;
  EXPECT_EQ(Input::screenWidth(), 270);  // the canvas lays out for the drawable size
  EXPECT_EQ(Input::screenHeight(), 480);

  Scene scene;
  BuildDemoStage(scene);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(presenter->PumpEvents(scene));
    scene.Tick(1.0 / 60);
    presenter->Present(scene);
  }
  const std::string path = (std::filesystem::temp_directory_path() / "plinkra-presenter-test.png").string();
  std::remove(path.c_str());
  ASSERT_TRUE(presenter->Screenshot(path));
  auto bytes = FileIO::ReadBytes(path);
  ASSERT_TRUE(bytes.has_value());
  const std::vector<uint8_t>& png = *bytes;
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(BigEndian(png, 16), 270u);
  EXPECT_EQ(BigEndian(png, 20), 480u);
  EXPECT_GT(png.size(), 20000u);  // a drawn stage, not one flat colour
  std::remove(path.c_str());
  presenter.reset();
  Log::SetEcho(true);
}

}  // namespace
}  // namespace plk
