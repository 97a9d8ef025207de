/*
 * Runs short text scripts against the demo scene and checks the script commands, the value
 * comparisons and the wording of failures. The fixture's Run loads a script, builds the scene and
 * alternates script steps with frames until the script ends, while other tests call the comparison
 * or the loader directly. Harness and App hold static state, so the fixture resets both around
 * each test, and a test that runs several scripts resets the harness between them.
 */
#include "platform/Harness.h"

#include "platform/App.h"
#include "platform/DemoScene.h"
#include "tests/platform/SceneFixture.h"

namespace plk {

class HarnessTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Harness::Reset();
    App::Reset();
  }
  void TearDown() override {
    Harness::Reset();
    App::Reset();
    SceneTest::TearDown();
  }
  // Runs a script against the demo scene the way the app loop does.
  bool Run(const std::string& script, int maxFrames = 2000) {
    // Returns whether the script ended without a failure. Each call builds the demo scene again,
    // so a test whose next script reads scene values clears the scene first.
    std::string error;
    EXPECT_TRUE(Harness::LoadText(script, "t.plk", &error)) << error;
    BuildDemoScene(scene());
    for (int i = 0; i < maxFrames && !App::quitRequested(); ++i) {
      // The script steps before the frame, so commands see the state the last frame left, and no
      // further frame runs once the script has finished. That is what makes the exact frame
      // numbers in these tests hold.
      Harness::Advance();
      if (Harness::finished()) break;
      Frames(1);
    }
    return !Harness::failed();
  }
};

TEST_F(HarnessTest, CompareTable) {
  struct Case { const char* label; Json value; const char* op; const char* expected; bool result; };
  Json arr = Json::Array();
  arr.push_back("World0a");
  arr.push_back(3);
  // The expected side is always script text. A leading quote, with no closing one, marks it as a
  // string, yet "7 still equals the number 7. The sum 0.1 + 0.2 is not exactly 0.3 in binary, so
  // that row needs a tolerance.
  const Case cases[] = {
      {"integer equals", Json(3), "==", "3", true},
      {"decimal close enough", Json(0.1 + 0.2), "==", "0.3", true},
      {"less", Json(2), "<", "2", false},
      {"at least", Json(2), ">=", "2", true},
      {"string bare", Json("World9c"), "==", "World9c", true},
      {"string quoted", Json("a b"), "==", "\"a b", true},
      {"quoted digits are text", Json(7), "==", "\"7", true},
      {"bool", Json(true), "==", "true", true},
      {"null", Json(), "==", "null", true},
      {"not equal", Json("x"), "!=", "y", true},
      {"array contains text", arr, "contains", "World0a", true},
      {"array contains number", arr, "contains", "3", true},
      {"array lacks", arr, "contains", "World1a", false},
      {"substring", Json("Button Clicked: play"), "contains", "Clicked", true},
      {"order on text fails", Json("a"), "<", "b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string why;
    EXPECT_EQ(Harness::Compare(&c.value, c.op, c.expected, &why), c.result) << why;
  }
  std::string why;
  // A null pointer stands for a value that was not found, unlike Json(), which is found and equals
  // null.
  EXPECT_FALSE(Harness::Compare(nullptr, "==", "1", &why));
  EXPECT_EQ(why, "no such value in the dump");
}

TEST_F(HarnessTest, WaitsExpectationsAndFailuresNamingTheValue) {
  // Half a second adds 30 frames to the first 30, so a frame lasts 1/60 s. The second tick then
  // comes at 2.0 s, well within the limit of 5 s.
  EXPECT_TRUE(Run("wait 30 frames\nexpect frame == 30\nwait 0.5s\nexpect frame == 60\n"
                  "wait until demo.ticks >= 2 within 5s\nexpect demo.ticks == 2\n"));
  EXPECT_NEAR(Time::time(), 2.0, 1e-6);

  Harness::Reset();
  scene().Clear();
  EXPECT_FALSE(Run("wait 1s\nexpect demo.ticks == 5\nexpect frame == 0\n"));
  EXPECT_EQ(Harness::failure(), "t.plk:2: expect demo.ticks == 5: it is 1");

  Harness::Reset();
  scene().Clear();
  EXPECT_FALSE(Run("wait until demo.ticks == 99 within 2s\n"));
  EXPECT_NE(Harness::failure().find("timed out"), std::string::npos);
}

TEST_F(HarnessTest, PointerCommandsAndExtensions) {
  std::vector<std::string> events;
  Harness::SetPointerSink([&](Harness::PointerPhase ph, Vec2 p) {
    const char* n = ph == Harness::PointerPhase::Down ? "down" : ph == Harness::PointerPhase::Move ? "move" : "up";
    events.push_back(std::string(n) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  });
  Harness::SetButtonFinder([](const std::string& cmd, int) -> std::optional<Harness::FoundButton> {
    if (cmd == "play") return Harness::FoundButton{Vec2{540, 1500}};
    return std::nullopt;
  });
  std::vector<std::string> adArgs;
  Harness::RegisterCommand("ad", [&](const std::vector<std::string>& a, std::string*) {
    adArgs = a;
    return true;
  });
  EXPECT_TRUE(Run("press 100 200\nmove 150 200\nrelease\nclick play\ndrag 0 0 100 0 4 frames\n"
                  "ad rewarded \"closed early\"\n"));
  // Guards the indexing below. Press, move and release give 3 events, the click a down and an up,
  // and the drag at least a down, a move and an up: 8 in all.
  ASSERT_GE(events.size(), 8u);
  EXPECT_EQ(events[0], "down 100,200");
  EXPECT_EQ(events[2], "up 150,200");
  EXPECT_EQ(events[3], "down 540,1500");
  EXPECT_EQ(events.back(), "up 100,0");
  // The handler gets the arguments without the command's name, and a quoted phrase arrives as one
  // argument stripped of its quotes.
  EXPECT_EQ(adArgs, (std::vector<std::string>{"rewarded", "closed early"}));

  Harness::Reset();
  scene().Clear();
  EXPECT_FALSE(Run("click nothingHere\n"));
  EXPECT_NE(Harness::failure().find("no shown button carries the command 'nothingHere'"), std::string::npos);
  std::string error;
  // A quoting error is caught while loading, whereas the unknown command below loads without
  // complaint and fails only when the script reaches it.
  EXPECT_FALSE(Harness::LoadText("echo \"unclosed\n", "bad.plk", &error));
  EXPECT_EQ(error, "bad.plk:1: unclosed quote");
  Harness::Reset();
  EXPECT_FALSE(Run("frobnicate 1 2\n"));
  EXPECT_NE(Harness::failure().find("unknown command 'frobnicate'"), std::string::npos);
}

}  // namespace plk
