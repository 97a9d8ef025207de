/*
 * Drives the window presenter in two ways: through a presenter that is really opened, draws three
 * frames and writes a PNG, and through the static WindowPresenter::Apply, which takes hand-made
 * input events with no window at all. Results are read from shared static state, Input and
 * BackStack, and from a probe component in the scene. That state outlives a test, so the fixture
 * resets Input and the back hook around each one, while the back stack is emptied by the test that
 * fills it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/App.h"
#include "platform/FileIO.h"
#include "platform/render/DemoStage.h"
#include "platform/render/WindowPresenter.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Input.h"
#include "tests/platform/SceneFixture.h"

namespace plk {
namespace {

// Reads four bytes, highest first, so at + 3 must lie inside the buffer. The bytes 0, 0, 1, 14
// give 1 * 256 + 14 = 270.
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
  // Clears a file left by an earlier run, so that the bytes read below can only come from this
  // screenshot.
  std::remove(path.c_str());
  ASSERT_TRUE(presenter->Screenshot(path));
  auto bytes = FileIO::ReadBytes(path);
  ASSERT_TRUE(bytes.has_value());
  const std::vector<uint8_t>& png = *bytes;
  // A PNG starts with an 8-byte signature, then the header chunk's length and type; width sits at
  // bytes 16 to 19 and height at 20 to 23. The size check has to stop the test before those reads.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(BigEndian(png, 16), 270u);
  EXPECT_EQ(BigEndian(png, 20), 480u);
  EXPECT_GT(png.size(), 20000u);  // a drawn stage, not one flat colour
  std::remove(path.c_str());
  presenter.reset();
  Log::SetEcho(true);
}

class FocusProbe : public Component {
 public:
  std::vector<std::string> seen;
  void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

class WindowEvents : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Input::Reset();
    Input::SetScreenSize(540, 960);
  }
  void TearDown() override {
    // The hook is static and a test's lambda may hold references to its locals, so it must not
    // survive the test.
    WindowPresenter::BackHook() = nullptr;
    Input::Reset();
    SceneTest::TearDown();
  }
  // The last argument, 960, is the window height used to flip y; it matches the screen size given
  // in SetUp.
  bool Send(gfx::InputEventType type, Vec2 at = {}) {
    gfx::InputEvent e;
    e.type = type;
    e.position = at;
    return WindowPresenter::Apply(e, scene(), 960);
  }
};

TEST_F(WindowEvents, PointerFlipsToBottomLeftAndFocusLossLetsGo) {
  FocusProbe* probe = scene().CreateObject("Probe")->AddComponent<FocusProbe>();
  Send(gfx::InputEventType::PointerDown, {100, 900});
  EXPECT_TRUE(Input::pointerHeld());
  // Window y runs down and Input's runs up: 960 - 900 = 60.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 60);
  Send(gfx::InputEventType::FocusLost);
  EXPECT_FALSE(Input::pointerHeld());  // no press left hanging while the window is away
  auto events = Input::TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, Input::Event::Kind::Up);
  Send(gfx::InputEventType::FocusGained);
  Send(gfx::InputEventType::Minimised);
  Send(gfx::InputEventType::Restored);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "focus", "pause", "resume"}));
}

TEST_F(WindowEvents, ResizeEscapeAndClose) {
  gfx::InputEvent resize;
  resize.type = gfx::InputEventType::Resize;
  resize.width = 900;
  resize.height = 1200;
  EXPECT_TRUE(WindowPresenter::Apply(resize, scene(), 1200));
  EXPECT_EQ(Input::screenWidth(), 900);
  EXPECT_EQ(Input::screenHeight(), 1200);

  int backs = 0;
  gfx::InputEvent key;
  key.type = gfx::InputEventType::KeyDown;
  key.key = gfx::Key::Escape;
  int closes = 0;
  BackStack::Push(nullptr, nullptr, [&closes] { ++closes; });
  EXPECT_TRUE(WindowPresenter::Apply(key, scene(), 1200));  // no hook set: the top popup closes
  EXPECT_EQ(closes, 1);
  // This second entry would raise closes to 2 if Escape still reached the stack once a hook is
  // set.
  BackStack::Push(nullptr, nullptr, [&closes] { ++closes; });
  WindowPresenter::BackHook() = [&backs] { ++backs; };
  WindowPresenter::Apply(key, scene(), 1200);
  // Space must not count as back, so backs stays at 1.
  key.key = gfx::Key::Space;
  WindowPresenter::Apply(key, scene(), 1200);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(closes, 1) << "a hook replaces the back stack";
  // The entry left on the stack refers to the local closes, so it is dropped before the test
  // returns.
  BackStack::Reset();
  EXPECT_FALSE(Send(gfx::InputEventType::Quit));
}

}  // namespace
}  // namespace plk
