/*
 * Builds small UI scenes, flattens them with UiSystem::BuildDrawList and checks the resulting
 * list. Commands give the draw order and index into the quads and texts, and a quad names its clip
 * rectangle by index. The tests reuse one list across calls, so each build has to replace the
 * earlier content instead of adding to it. Several tests also send pointer input, because what is
 * drawn and what can be pressed must agree.
 */
#include <algorithm>

#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UICornersGradient.h"
#include "platform/ui/UiDrawList.h"
#include "tests/platform/ui/UiFixture.h"

namespace plk {

using UiDrawListTest = UiTest;

// Compares within 0.05 pixel, since corners pass through float scaling.
void ExpectCorner(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 0.05f);
  EXPECT_NEAR(got.y, want.y, 0.05f);
}

// Hierarchy order within a canvas, canvases by sorting order, labels last; sizes in pixels.
TEST_F(UiDrawListTest, OrderShapesAndPixelSizes) {
  Input::SetScreenSize(540, 960);  // half the reference: every size halves
  // The top canvas is made first but has sorting order 1, so creation order alone would give the
  // wrong result: its image must come out after the panel and text of "main".
  Canvas* top = MakeCanvas("top");
  top->sortingOrder = 1;
  ImageAt("topImage", &top->gameObject(), {0, 0}, {100, 100});
  Canvas* main = MakeCanvas("main");
  Image* panel = ImageAt("panel", &main->gameObject(), {0, 0}, {400, 200});
  panel->shape = UiShape::RoundedRect;
  panel->cornerRadius = 40;
  panel->fillMethod = UiFillMethod::Radial360;
  panel->fillAmount = 0.25f;
  auto* g = panel->gameObject().AddComponent<UICornersGradient>();
  g->m_topLeftColor = {1, 0, 0, 1};
  g->m_bottomRightColor = {0, 0, 1, 1};
  Text* label = Element("label", &panel->gameObject(), {0, 0}, {400, 100})->AddComponent<Text>();
  label->SetText("2x");
  label->fontSize = 60;
  label->outlineWidth = 0.2f;
  // Alpha 0 yields no command, so the four expected below are the panel, its text, the top image
  // and the Gui label.
  ImageAt("invisible", &main->gameObject(), {0, 0}, {10, 10})->color.a = 0;
  // Gui labels are placed in screen pixels with y running down from the top, so the half-size
  // screen does not shrink this one: its 19-pixel height ends at 960 - 19 = 941.
  Gui::Label(0, 0, 540, 19, "16.7 ms (60 fps)", {19, {1, 1, 1, 1}, TextAlign::UpperLeft, ""});

  UiDrawList list;
  UiSystem::BuildDrawList(list);
  ASSERT_EQ(list.commands.size(), 4u);
  EXPECT_EQ(list.commands[0].kind, UiDrawCommand::Kind::Quad);
  EXPECT_EQ(list.commands[1].kind, UiDrawCommand::Kind::Text);
  EXPECT_EQ(list.commands[2].kind, UiDrawCommand::Kind::Quad);  // the top canvas
  EXPECT_EQ(list.commands[3].kind, UiDrawCommand::Kind::Text);  // the label
  const UiQuad& q = list.quads[0];
  // 400 x 200 units become 200 x 100 pixels around the centre (270, 480), so corner 0 is (270 -
  // 100, 480 - 50). Corners run bottom-left, top-left, top-right, bottom-right, and cornerColors
  // uses the same order.
  ExpectCorner(q.corners[0], {170, 430});
  ExpectCorner(q.corners[2], {370, 530});
  EXPECT_EQ(q.shape, UiShape::RoundedRect);
  EXPECT_NEAR(q.radius, 20, 1e-4f);
  EXPECT_EQ(q.fillMethod, UiFillMethod::Radial360);
  EXPECT_TRUE(q.gradient);
  EXPECT_EQ(q.cornerColors[1], (Color{1, 0, 0, 1}));  // top-left
  EXPECT_EQ(q.cornerColors[3], (Color{0, 0, 1, 1}));  // bottom-right
  EXPECT_EQ(list.texts[0].text, "2x");
  EXPECT_NEAR(list.texts[0].fontSize, 30, 1e-4f);
  EXPECT_NEAR(list.quads[1].size.x, 50, 1e-4f);
  const UiTextRun& fps = list.texts[1];
  ExpectCorner(fps.corners[1], {0, 960});  // top-left of the screen
  ExpectCorner(fps.corners[3], {540, 941});

  EXPECT_EQ(UiSystem::Raycast({270, 480})->gameObject().name(), "topImage");  // hits follow draw order

  // After the frame only the Text component's "2x" is left; it is drawn again by every build while
  // its object is shown.
  Frames(1);  // labels last one frame
  UiSystem::BuildDrawList(list);
  EXPECT_EQ(list.texts.size(), 1u);
}

TEST_F(UiDrawListTest, ScrollViewsClipAndCullTheirContent) {
  Canvas* canvas = MakeCanvas();
  GameObject* view = Element("view", &canvas->gameObject(), {0, 0}, {400, 400});
  auto* scroll = view->AddComponent<ScrollView>();
  GameObject* strip = Element("strip", view, {0, 0}, {2000, 400});
  scroll->content = &RectTransform::Of(*strip);
  ImageAt("inside", strip, {0, 0}, {100, 100});
  int clicks = 0;
  ButtonAt("outside", strip, {300, 0}, {100, 100}, &clicks);
  ImageAt("after", &canvas->gameObject(), {0, 300}, {50, 50});

  UiDrawList list;
  UiSystem::BuildDrawList(list);
  ASSERT_EQ(list.clips.size(), 1u);
  // The 400 x 400 view is centred on (540, 960), so it clips x to 340..740 and y to 760..1160.
  EXPECT_EQ(list.clips[0].xMin, 340);
  EXPECT_EQ(list.clips[0].yMax, 1160);
  ASSERT_EQ(list.quads.size(), 2u);  // the outside tile is culled
  // The inside tile carries clip 0, the view's. "after" is a sibling of the view, not its content,
  // so it has -1, no clip.
  EXPECT_EQ(list.quads[0].clip, 0);
  EXPECT_EQ(list.quads[1].clip, -1);

  // Clipped away, it can neither be seen by the harness nor pressed.
  auto shown = UiSystem::ShownButtons();
  // A clipped button stays in the list; only its reachable flag drops.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].reachable);
  Down(Screen(300, 0));
  Up(Screen(300, 0));
  EXPECT_EQ(clicks, 0);
  // Moving the strip by -300 brings the button from x 250..350 to -50..50, inside the view, and
  // takes the first tile to -350..-250, past the left edge at -200. The quad count stays 2 while
  // the tiles swap.
  scroll->SetContentPosition({-300, 0});
  UiSystem::BuildDrawList(list);
  ASSERT_EQ(list.quads.size(), 2u);  // now the first tile is out
  EXPECT_EQ(list.quads[0].corners[0], Screen(-50, -50));
  Down(Screen(0, 0));
  Up(Screen(0, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiDrawListTest, PressedButtonSquashesItsSubtreeAndSpringsBack) {
  Canvas* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = ButtonAt("button", &canvas->gameObject(), {100, 0}, {200, 100}, &clicks);
  b->pressedScale = 0.5f;
  ImageAt("icon", &b->gameObject(), {50, 0}, {20, 20});
  UiDrawList list;
  // Rebuilds the list on each call, so the edge it returns belongs to the current frame of the
  // animation.
  auto left = [&] {
    UiSystem::BuildDrawList(list);
    return list.quads.at(0).corners[0].x;
  };
  Down(Screen(100, 0));
  Frames(1);
  // One frame into the press the left edge lies strictly between its resting place, 0, and its
  // fully squashed place, 50.
  const float early = left();
  EXPECT_GT(early, Screen(0, 0).x) << "the squash starts on the next frame";
  EXPECT_LT(early, Screen(50, 0).x) << "and eases in";
  Simulate(Button::kSquashSeconds);
  UiSystem::BuildDrawList(list);
  ASSERT_EQ(list.quads.size(), 2u);
  // At scale 0.5 the 200 x 100 button shrinks about its pivot (100, 0) to x 50..150 and y -25..25.
  // The icon's centre, 50 units right of that pivot, moves to 100 + 25 = 125 and its size halves
  // to 10, so its lower left corner is (120, -5).
  ExpectCorner(list.quads[0].corners[0], Screen(50, -25));
  ExpectCorner(list.quads[0].corners[2], Screen(150, 25));
  ExpectCorner(list.quads[1].corners[0], Screen(120, -5));  // its child, about the button's pivot
  EXPECT_EQ(b->gameObject().localScale().x, 1) << "drawing only";

  Up(Screen(100, 0));
  EXPECT_EQ(clicks, 1);
  // Starts at the resting scale, so only an overshoot can raise it. The 30 frames also give the
  // spring time to settle at exactly 1.
  float widest = 1;
  for (int i = 0; i < 30; ++i) {
    widest = std::max(widest, b->lookScale());
    Frames(1);
  }
  EXPECT_GT(widest, 1.01f) << "the way back overshoots";
  EXPECT_EQ(b->lookScale(), 1);
  UiSystem::BuildDrawList(list);
  ExpectCorner(list.quads[0].corners[0], Screen(0, -50));
  EXPECT_EQ(clicks, 1) << "the spring clicks nothing";

  // Dragged off while held: it springs back there, and the release clicks nothing.
  Down(Screen(100, 0));
  MoveTo(Screen(400, 0));
  // Runs a little past the release time with the pointer still down, so it is leaving the button,
  // not the release, that brings the scale back.
  Simulate(Button::kReleaseSeconds + 0.05);
  EXPECT_EQ(b->lookScale(), 1);
  Up(Screen(400, 0));
  EXPECT_EQ(clicks, 1);
}

// Canvases with a negative sorting order come first and are marked to draw behind the scene.
TEST_F(UiDrawListTest, NegativeSortingOrderCanvasesFormTheBackground) {
  // The background canvas is made second on purpose: its sorting order has to bring it to the
  // front of the list.
  Canvas* ui = MakeCanvas("ui");
  ImageAt("button", &ui->gameObject(), {0, 0}, {100, 100});
  Canvas* back = MakeCanvas("back");
  back->sortingOrder = -100;
  ImageAt("gradient", &back->gameObject(), {0, 0}, {1080, 1920});
  ImageAt("seam", &back->gameObject(), {0, 0}, {1080, 100});

  UiDrawList list;
  UiSystem::BuildDrawList(list);
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.backgroundCommands, 2u);
  // Only the gradient is 1920 high; the seam and the button are 100, so the size identifies the
  // first command.
  EXPECT_NEAR(list.quads[list.commands[0].index].size.y, 1920, 1e-3f);  // the background's own, first

  ui->gameObject().SetActive(false);  // only background: all of it
  UiSystem::BuildDrawList(list);
  EXPECT_EQ(list.backgroundCommands, 2u);
  // The count must return to 0 on a reused list, or the remaining button would be drawn behind the
  // scene.
  back->SetEnabled(false);  // none: nothing behind the scene
  ui->gameObject().SetActive(true);
  UiSystem::BuildDrawList(list);
  EXPECT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.backgroundCommands, 0u);
}

}  // namespace plk
