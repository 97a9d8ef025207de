/*
 * Runs text scripts against a live UI, through the same input and frames a player's pointer would
 * use. UiHarness learns a button's command from a callback that looks in the fixture's map, so a
 * test names its buttons there before it calls Run. Run then alternates script steps with scene
 * frames until the script finishes.
 */
#include <map>

#include "platform/App.h"
#include "platform/Harness.h"
#include "platform/ui/TouchSurface.h"
#include "platform/ui/UiHarness.h"
#include "tests/platform/ui/UiFixture.h"

namespace plk {

class UiHarnessTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Harness::Reset();
    App::Reset();
    // The map is read when the harness asks, so buttons entered after this call are still found;
    // one without an entry has an empty command.
    UiHarness::Install([this](const Button& b) {
      auto it = commands.find(&b);
      return it == commands.end() ? std::string() : it->second;
    });
  }
  void TearDown() override {
    Harness::Reset();
    App::Reset();
    UiTest::TearDown();
  }
  // Advance comes before the frame, so input a step sends is handled before the next step looks at
  // the result. The loop is capped at 600 rounds.
  bool Run(const std::string& script) {
    std::string error;
    EXPECT_TRUE(Harness::LoadText(script, "t.plk", &error)) << error;
    for (int i = 0; i < 600; ++i) {
      Harness::Advance();
      if (Harness::finished()) break;
      Frames(1);
    }
    return !Harness::failed();
  }
  std::map<const Button*, std::string> commands;
};

// Script positions are top-left reference units at any window size; "click" finds the button
// by its command and skips a covered one.
TEST_F(UiHarnessTest, ScriptsPressAtReferencePositionsAndClickByCommand) {
  Input::SetScreenSize(540, 960);
  Canvas* canvas = MakeCanvas();
  GameObject* layer = scene().CreateObject("touch", &canvas->gameObject());
  RectTransform::Of(*layer).Stretch();
  std::vector<Vec2> downs;
  layer->AddComponent<TouchSurface>()->onPointerDown = [&](Vec2 p) { downs.push_back(p); };
  int playClicks = 0, coveredClicks = 0;
  commands[ButtonAt("play", &canvas->gameObject(), {0, -600}, {300, 120}, &playClicks)] = "play";
  commands[ButtonAt("second", &canvas->gameObject(), {0, 600}, {300, 120}, &coveredClicks)] = "play";
  // Added last, so it lies on top of the second button and makes it unreachable.
  ImageAt("lock", &canvas->gameObject(), {0, 600}, {1080, 300});

  EXPECT_TRUE(
      Run("press 100 200\nrelease\nclick play\nwait 1 frames\n"
          "expect buttons# == 2\nexpect buttons[0].command == play\nexpect buttons[1].reachable == false\n"));
  ASSERT_EQ(downs.size(), 1u);
  // 100 units from the left is 50 pixels; 200 units from the top is 100 pixels, and 960 - 100 =
  // 860 in bottom-up screen coordinates.
  EXPECT_EQ(downs[0], (Vec2{50, 860}));
  EXPECT_EQ(playClicks, 1);
  EXPECT_FALSE(Run("click play 1\n"));  // the second one is covered
  EXPECT_EQ(coveredClicks, 0);
}

}  // namespace plk
