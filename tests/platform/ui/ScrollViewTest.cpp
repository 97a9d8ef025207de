#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UiFixture.h"

namespace plk {

// A 1000 x 500 viewport over a 4000-wide strip: the strip's x may range over [-1500, 1500].
class ScrollViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas();
    GameObject* view = Element("view", &canvas->gameObject(), {0, 0}, {1000, 500});
    scroll = view->AddComponent<ScrollView>();
    scroll->vertical = false;
    strip = Element("strip", view, {0, 0}, {4000, 500});
    scroll->content = &RectTransform::Of(*strip);
    scroll->onBeginDrag = [this](const PointerEvent& e) { begins.push_back(e); };
    scroll->onEndDrag = [this](const PointerEvent& e) { ends.push_back(e); };
  }
  float x() const { return scroll->contentPosition().x; }
  // Drags by `dx` screen pixels in `steps` frames, starting past the drag threshold.
  void Drag(float fromX, float dx, int steps) {
    Down(Screen(fromX, 0));
    MoveTo(Screen(fromX - 20, 0));
    for (int i = 1; i <= steps; ++i) MoveTo(Screen(fromX - 20 + dx * i / steps, 0));
  }

  ScrollView* scroll = nullptr;
  GameObject* strip = nullptr;
  std::vector<PointerEvent> begins, ends;
};

TEST_F(ScrollViewTest, DragFollowsThePointerAndReportsPressAndRelease) {
  int clicks = 0;
  ButtonAt("tile", strip, {0, 0}, {300, 300}, &clicks);
  Drag(0, -200, 4);
  EXPECT_TRUE(scroll->isDragging());
  EXPECT_NEAR(x(), -200, 0.01f);
  EXPECT_EQ(strip->localPosition().y, 0);  // vertical scrolling is off
  scroll->inertia = false;
  Up(Screen(-250, 40));
  ASSERT_EQ(begins.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(begins[0].pressPosition, Screen(0, 0));
  EXPECT_EQ(ends[0].pressPosition, Screen(0, 0));
  EXPECT_EQ(ends[0].position, Screen(-250, 40));
  EXPECT_EQ(clicks, 0);  // the drag took the press from the tile
  EXPECT_FALSE(scroll->isDragging());

  // A press that never passes the threshold is the tile's click, not a drag.
  Vec2 tile = RectTransform::Of(*strip).worldPivot();
  Down(tile);
  MoveTo(tile + Vec2{5, 0});
  Up(tile + Vec2{5, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(begins.size(), 1u);
}

TEST_F(ScrollViewTest, InertiaCarriesAndDecelerates) {
  Drag(0, -500, 10);  // 50 units a frame
  Up(Screen(-520, 0));
  float released = x();
  float v0 = scroll->velocity.x;
  EXPECT_LT(v0, -1500);
  Frames(10);
  EXPECT_LT(x(), released);
  EXPECT_GT(scroll->velocity.x, v0);  // slowing down
  Simulate(10);
  EXPECT_EQ(scroll->velocity.x, 0);

  // A velocity set from outside decays to 13.5% in a second; zero stops at once.
  scroll->SetContentPosition({0, 0});
  scroll->velocity = {-1000, 0};
  Simulate(1.0);
  EXPECT_NEAR(scroll->velocity.x, -135, 1);
  EXPECT_NEAR(x(), -(1000 - 135) / std::log(1 / 0.135f), 10);  // integral of the decay
  scroll->velocity = {};
  float stopped = x();
  Frames(5);
  EXPECT_EQ(x(), stopped);
}

TEST_F(ScrollViewTest, EdgesByMovementType) {
  // Elastic: dragged past the edge it follows less than the pointer, then springs back.
  scroll->SetContentPosition({1400, 0});
  Drag(0, 400, 4);
  EXPECT_GT(x(), 1500);
  EXPECT_LT(x(), 1400 + 400);
  scroll->velocity = {};
  Up(Screen(380, 0));
  Simulate(1.0);
  EXPECT_NEAR(x(), 1500, 0.5f);

  scroll->movementType = ScrollMovement::Clamped;
  Drag(0, 400, 4);
  EXPECT_NEAR(x(), 1500, 0.01f);
  Up(Screen(380, 0));

  scroll->movementType = ScrollMovement::Unrestricted;
  scroll->velocity = {};
  scroll->SetContentPosition({3000, 0});
  Simulate(1.0);
  EXPECT_EQ(x(), 3000);
}

}  // namespace plk
