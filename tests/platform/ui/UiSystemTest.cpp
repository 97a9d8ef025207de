/*
 * Sends simulated pointer input through the UI and checks which object receives it. The tests
 * build a canvas with overlapping images, buttons or a touch surface, press, move and release
 * through the fixture, then compare click counters, callback logs or raycast hits. A press belongs
 * to the target it landed on until the release, and a button clicks only if it has been shown long
 * enough and the release is over it too. Tests that loop over cases build a fresh canvas for each,
 * so nothing may survive from one case to the next.
 */
#include <functional>

#include "platform/ui/TouchSurface.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/ui/UiFixture.h"

namespace plk {

using UiSystemTest = UiTest;

TEST_F(UiSystemTest, RaycastPicksTheTopmostShownTarget) {
  // Each setup changes one thing in the same two-image tree, so a different hit can only come from
  // that change.
  struct Case {
    const char* label;
    std::function<void(Image* under, Image* over)> setup;
    const char* expected;  // name of the hit object, or null
  };
  const Case cases[] = {
      {"later sibling is on top", [](Image*, Image*) {}, "over"},
      {"inactive object takes no input", [](Image*, Image* o) { o->gameObject().SetActive(false); }, "under"},
      {"child of an inactive parent takes no input",
       [](Image*, Image* o) { o->gameObject().parent()->SetActive(false); }, "under"},
      {"non-raycast image lets the pointer through", [](Image*, Image* o) { o->raycastTarget = false; },
       "under"},
      {"disabled image lets the pointer through", [](Image*, Image* o) { o->SetEnabled(false); }, "under"},
      {"transparent image still blocks", [](Image*, Image* o) { o->color.a = 0; }, "over"},
      {"under moved last draws and hits on top",
       [](Image* u, Image*) { u->gameObject().SetParent(u->gameObject().parent()->parent()); }, "under"},
      {"nothing there", [](Image* u, Image* o) { u->raycastTarget = o->raycastTarget = false; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Canvas* canvas = MakeCanvas();
    GameObject* group = scene().CreateObject("group", &canvas->gameObject());
    RectTransform::Of(*group).Stretch();
    // Spans -150 to 150 in x while the other image spans -100 to 200, so the probe at (0, 0) lies
    // inside both and order or state decides the hit.
    Image* under = ImageAt("under", group, {0, 0}, {300, 300});
    // The extra level lets a case deactivate the parent of the upper image without touching the
    // lower one, which hangs directly from the group.
    GameObject* holder = scene().CreateObject("holder", group);
    RectTransform::Of(*holder).Stretch();
    Image* over = ImageAt("over", holder, {50, 0}, {300, 300});
    c.setup(under, over);
    Graphic* hit = UiSystem::Raycast(Screen(0, 0));
    if (c.expected) {
      ASSERT_NE(hit, nullptr);
      EXPECT_EQ(hit->gameObject().name(), c.expected);
    } else {
      EXPECT_EQ(hit, nullptr);
    }
    // The next case reuses the same place on screen, so this canvas has to go, and a frame pass,
    // before another is built.
    Scene::Destroy(&canvas->gameObject());
    Frames(1);
  }
}

TEST_F(UiSystemTest, ClickNeedsPressAndReleaseOverTheSameButton) {
  struct Step {
    char kind;
    float x, y;
  };  // d down, m move, u up, f frame
  struct Case {
    const char* label;
    std::vector<Step> steps;
    // Both count for the first button only. A release is reported to it wherever the pointer ends,
    // provided the press began there: moving off gives 0 clicks but 1 up, while a press begun
    // elsewhere gives neither.
    int clicks, ups;
  };
  const Case cases[] = {
      {"tap inside", {{'d', 0, 0}, {'u', 5, 5}}, 1, 1},
      {"tap inside within one frame", {{'D', 0, 0}, {'u', 0, 0}}, 1, 1},
      {"moved off before the release", {{'d', 0, 0}, {'m', 400, 0}, {'u', 400, 0}}, 0, 1},
      {"moved off and back", {{'d', 0, 0}, {'m', 400, 0}, {'m', 10, 0}, {'u', 10, 0}}, 1, 1},
      {"pressed elsewhere, released on it", {{'d', 400, 0}, {'m', 0, 0}, {'u', 0, 0}}, 0, 0},
      {"released on the other button", {{'d', 0, 0}, {'m', 0, 300}, {'u', 0, 300}}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Canvas* canvas = MakeCanvas();
    int clicks = 0, otherClicks = 0, ups = 0;
    // Covers x -100 to 100 and y -50 to 50, and the other button y 250 to 350, so a step at x =
    // 400 is over neither.
    Button* b = ButtonAt("button", &canvas->gameObject(), {0, 0}, {200, 100}, &clicks);
    b->onPointerUp = [&] { ++ups; };
    ButtonAt("other", &canvas->gameObject(), {0, 300}, {200, 100}, &otherClicks);
    for (const Step& s : c.steps) {
      Vec2 p = Screen(s.x, s.y);
      if (s.kind == 'd') Down(p);
      // Waits out the arming time as Down does but runs no frame after the press, so the release
      // that follows arrives in the same frame.
      if (s.kind == 'D') {
        Frames(16);
        Input::PointerDown(p.x, p.y);
      }
      if (s.kind == 'm') MoveTo(p);
      if (s.kind == 'u') Up(p);
    }
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(ups, c.ups);
    EXPECT_EQ(otherClicks, 0);
    Scene::Destroy(&canvas->gameObject());
    Frames(1);
  }
}

TEST_F(UiSystemTest, AButtonJustShownTakesThePressButNoClick) {
  struct Case {
    const char* label;
    // At 60 frames a second, 12 frames are 0.2 s and 16 are about 0.27 s; the arming time lies
    // between them.
    int framesShown;  // frames between showing the button and the press
    int clicks;
  };
  const Case cases[] = {
      {"pressed in the frame it appears", 0, 0},
      {"pressed 0.2 s after", 12, 0},
      {"pressed 0.27 s after", 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Canvas* canvas = MakeCanvas();
    int clicks = 0, behind = 0;
    ButtonAt("behind", &canvas->gameObject(), {0, 0}, {600, 600}, &behind);
    Button* b = ButtonAt("button", &canvas->gameObject(), {0, 0}, {200, 100}, &clicks);
    b->gameObject().SetActive(false);
    // Gives the button behind time to arm, so a press that fell through to it would count as a
    // click and fail the check below.
    Frames(20);
    b->gameObject().SetActive(true);
    Frames(c.framesShown);
    // Pressed directly because Down first runs 16 frames, which would arm the button in every
    // case.
    Input::PointerDown(Screen(0, 0).x, Screen(0, 0).y);
    Frames(1);
    Up(Screen(0, 0));
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(behind, 0) << "the press stops at the new button";
    Scene::Destroy(&canvas->gameObject());
    Frames(1);
  }
}

TEST_F(UiSystemTest, PressedLookAndButtonsThatDoNothing) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0, behind = 0;
  ButtonAt("behind", &canvas->gameObject(), {0, 0}, {600, 600}, &behind);
  Button* b = ButtonAt("button", &canvas->gameObject(), {0, 0}, {200, 100}, &clicks);
  Down(Screen(0, 0));
  EXPECT_TRUE(b->isPressed());
  // Outside the 100-unit half-width of the button but still over the larger one behind, which must
  // not take over the held press.
  MoveTo(Screen(250, 0));
  EXPECT_FALSE(b->isPressed());
  MoveTo(Screen(0, 0));
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(b->gameObject().localScale().x, 1);  // the look is drawn, the object is not scaled
  Up(Screen(0, 0));
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(clicks, 1);

  b->interactable = false;  // takes the press, so nothing behind it reacts
  Down(Screen(0, 0));
  Up(Screen(0, 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(behind, 0);

  b->interactable = true;  // hidden while held: no click at the release
  Down(Screen(0, 0));
  // The release now lands on the button behind, which still gets no click because the press did
  // not begin there.
  b->gameObject().SetActive(false);
  Frames(1);
  Up(Screen(0, 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(behind, 0);
}

TEST_F(UiSystemTest, TouchSurfaceReportsScreenPositions) {
  // Half the 1080 x 1920 reference in both directions, so a canvas unit is half a pixel here and
  // the callbacks can be seen to report pixels.
  Input::SetScreenSize(540, 960);
  Canvas* canvas = MakeCanvas();
  GameObject* layer = scene().CreateObject("touch", &canvas->gameObject());
  RectTransform::Of(*layer).Stretch();
  auto* surface = layer->AddComponent<TouchSurface>();
  // Keeps the callbacks in order of arrival: one press, two moves and one release make the four
  // entries expected below.
  std::vector<std::pair<char, Vec2>> seen;
  surface->onPointerDown = [&](Vec2 p) { seen.push_back({'d', p}); };
  surface->onPointerDrag = [&](Vec2 p) { seen.push_back({'m', p}); };
  surface->onPointerUp = [&](Vec2 p) { seen.push_back({'u', p}); };
  int clicks = 0;
  ButtonAt("button", &canvas->gameObject(), {0, 300}, {200, 100}, &clicks);

  // Sent without the fixture's Down, so the pressed flag can be read before a frame runs and again
  // after the frame that clears it.
  Input::PointerDown(100, 200);
  EXPECT_TRUE(Input::pointerPressedThisFrame());
  Frames(1);
  EXPECT_FALSE(Input::pointerPressedThisFrame());
  EXPECT_TRUE(surface->isDown());
  MoveTo({90, 200});
  MoveTo({10, 900});  // over the button: the surface keeps the press
  Up({10, 900});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].first, 'd');
  EXPECT_EQ(seen[0].second, (Vec2{100, 200}));
  EXPECT_EQ(seen[2].second, (Vec2{10, 900}));
  EXPECT_EQ(seen[3].first, 'u');
  EXPECT_FALSE(surface->isDown());

  // A button above the surface takes the press; a hidden surface takes none.
  seen.clear();
  // The screen centre is (270, 480), and the button's 300 canvas units up become 150 pixels at
  // scale 0.5.
  Vec2 onButton{270, 480 + 150};
  Down(onButton);
  Up(onButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(seen.empty());
  layer->SetActive(false);
  Down({100, 100});
  Up({100, 100});
  EXPECT_TRUE(seen.empty());
}

TEST_F(UiSystemTest, ShownButtonsListsWhatAHarnessCanPress) {
  Canvas* canvas = MakeCanvas();
  GameObject* root = &canvas->gameObject();
  // One counter per button, although only the first is pressed.
  int clicks[5] = {};
  ButtonAt("shown", root, {0, -400}, {200, 100}, &clicks[0]);
  ButtonAt("hidden", root, {0, -200}, {200, 100}, &clicks[1])->gameObject().SetActive(false);
  ButtonAt("flat", root, {0, 0}, {200, 100}, &clicks[2])->gameObject().SetLocalScale({0, 0, 1});
  // Centred at screen x 2540, so even its left edge at 2440 is beyond the 1080-wide screen.
  ButtonAt("offscreen", root, {2000, 0}, {200, 100}, &clicks[3]);
  ButtonAt("covered", root, {0, 400}, {200, 100}, &clicks[4]);
  // Added after the button it covers, so it is on top; it spans y 250 to 550 around the button's
  // 350 to 450.
  ImageAt("lock", root, {0, 400}, {1080, 300});

  auto shown = UiSystem::ShownButtons();
  // Inactive, zero-scaled and off-screen buttons are left out, but a covered one is listed with
  // reachable false, so a caller must check that flag before pressing.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].button->gameObject().name(), "shown");
  EXPECT_TRUE(shown[0].reachable);
  EXPECT_EQ(shown[0].center, Screen(0, -400));
  EXPECT_EQ(shown[1].button->gameObject().name(), "covered");
  EXPECT_FALSE(shown[1].reachable);

  Down(shown[0].center);
  Up(shown[0].center);
  EXPECT_EQ(clicks[0], 1);
}

}  // namespace plk

namespace plk {

// A handler may load a scene from its callback: nothing it destroyed is touched afterwards.
TEST_F(UiSystemTest, HandlersMayDestroyWhatWasPressed) {
  // The two stages clear the scene from different callbacks of the same tap. In the first, the
  // button is already gone when the release handler returns, before any click could be delivered.
  for (int stage = 0; stage < 2; ++stage) {
    SCOPED_TRACE(stage == 0 ? "cleared at the release" : "cleared at the click");
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = ButtonAt("button", &canvas->gameObject(), {0, 0}, {200, 100}, &clicks);
    // Captures only the fixture, which outlives the scene's objects, so the handler holds no
    // pointer to what it destroys.
    auto clear = [this] { scene().Clear(); };
    if (stage == 0)
      b->onPointerUp = clear;
    else
      b->onClick = clear;
    Down(Screen(0, 0));
    Up(Screen(0, 0));
    // An empty scene shows that the handler did run, and it also lets the next stage start without
    // a separate Destroy.
    EXPECT_TRUE(scene().roots().empty());
    EXPECT_TRUE(UiSystem::ShownButtons().empty());
  }
}

}  // namespace plk
