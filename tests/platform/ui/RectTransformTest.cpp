#include "platform/Tween.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/ui/UiFixture.h"

namespace plk {

using RectTransformTest = UiTest;

void ExpectRect(const UiRect& r, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(r.xMin, x0, 0.05f);
  EXPECT_NEAR(r.yMin, y0, 0.05f);
  EXPECT_NEAR(r.xMax, x1, 0.05f);
  EXPECT_NEAR(r.yMax, y1, 0.05f);
}

// The same tree re-laid at each screen size: what is anchored to an edge stays on that edge,
// the reference rectangle always fits, and sizes scale with the canvas.
TEST_F(RectTransformTest, AnchorsAndPivotHoldAcrossAspects) {
  Canvas* canvas = MakeCanvas();
  GameObject* root = &canvas->gameObject();
  // 200 x 100 hung from the top-right corner, 20 in and 30 down.
  GameObject* corner = Element("corner", root, {-20, -30}, {200, 100}, {1, 1}, {1, 1});
  GameObject* panel = scene().CreateObject("panel", root);
  RectTransform::Of(*panel).Stretch();
  RectTransform::Of(*panel).SetSizeDelta({-40, -40});  // inset by 20 on every side
  GameObject* centred = Element("centred", root, {0, 100}, {1080, 400});

  struct Case {
    const char* label;
    int w, h;
  };
  const Case cases[] = {
      {"reference 1080 x 1920", 1080, 1920}, {"narrow phone 0.45", 1080, 2400}, {"default window", 540, 960},
      {"tablet 0.75", 1440, 1920},           {"tablet 3:4 retina", 1536, 2048}, {"landscape", 1920, 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Input::SetScreenSize(c.w, c.h);
    Frames(1);
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    const float s = std::min(W / 1080, H / 1920);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);
    ExpectRect(RectTransform::Of(*corner).worldBounds(), W - 220 * s, H - 130 * s, W - 20 * s, H - 30 * s);
    ExpectRect(RectTransform::Of(*panel).worldBounds(), 20 * s, 20 * s, W - 20 * s, H - 20 * s);
    ExpectRect(RectTransform::Of(*centred).worldBounds(), W / 2 - 540 * s, H / 2 - 100 * s, W / 2 + 540 * s,
               H / 2 + 300 * s);
    EXPECT_NEAR(RectTransform::Of(*corner).anchoredPosition().x, -20, 1e-3f);
    Vec2 canvasPoint = canvas->ScreenToCanvas({W, H});
    EXPECT_NEAR(canvasPoint.x, canvas->size().x, 0.01f);
  }
}

TEST_F(RectTransformTest, MatchWidthOrHeightBlendsTheScale) {
  Canvas* canvas = MakeCanvas();
  canvas->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  Input::SetScreenSize(1080, 2400);
  canvas->matchWidthOrHeight = 0;
  EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
  canvas->matchWidthOrHeight = 1;
  EXPECT_NEAR(canvas->scaleFactor(), 1.25f, 1e-5f);
  canvas->matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1.25f), 1e-5f);
}

// Scale and rotation of the object apply about its pivot; tweens of the local position move it.
TEST_F(RectTransformTest, ObjectPoseAppliesToTheRectangle) {
  GameObject* root = &MakeCanvas()->gameObject();
  GameObject* box = Element("box", root, {100, 0}, {200, 100});
  box->SetLocalScale({2, 2, 1});
  ExpectRect(RectTransform::Of(*box).worldBounds(), 440, 860, 840, 1060);
  box->SetLocalScale({1, 1, 1});
  box->SetLocalEulerAngles({0, 0, 90});
  ExpectRect(RectTransform::Of(*box).worldBounds(), 590, 860, 690, 1060);
  EXPECT_TRUE(RectTransform::Of(*box).ContainsScreenPoint(Screen(100, 90)));
  EXPECT_FALSE(RectTransform::Of(*box).ContainsScreenPoint(Screen(190, 0)));

  box->SetLocalEulerAngles({0, 0, 0});
  Tween::MoveLocalAxis(box, 0, -300, 1.0);
  Simulate(1.0);
  Frames(1);
  ExpectRect(RectTransform::Of(*box).worldBounds(), 140, 910, 340, 1010);
  EXPECT_NEAR(RectTransform::Of(*box).anchoredPosition().x, -300, 1e-3f);

  box->SetLocalScale({0, 0, 1});  // a popup before its pop-in
  EXPECT_FALSE(RectTransform::Of(*box).ContainsScreenPoint(Screen(-300, 0)));
}

// Changing the parent's size or the anchors keeps anchoredPosition, and children follow.
TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositions) {
  GameObject* root = &MakeCanvas()->gameObject();
  GameObject* parent = Element("parent", root, {0, 0}, {400, 400});
  GameObject* child = Element("child", parent, {10, 10}, {50, 50}, {0, 0}, {0, 0});  // bottom-left corner
  ExpectRect(RectTransform::Of(*child).worldBounds(), 350, 770, 400, 820);
  RectTransform::Of(*parent).SetSizeDelta({600, 600});
  ExpectRect(RectTransform::Of(*child).worldBounds(), 250, 670, 300, 720);
  RectTransform::Of(*child).SetAnchors({1, 1}, {1, 1});
  EXPECT_NEAR(RectTransform::Of(*child).anchoredPosition().x, 10, 1e-3f);
  ExpectRect(RectTransform::Of(*child).worldBounds(), 850, 1270, 900, 1320);
  // Re-parenting keeps the world pose.
  child->SetParent(root);
  ExpectRect(RectTransform::Of(*child).worldBounds(), 850, 1270, 900, 1320);
}

}  // namespace plk
