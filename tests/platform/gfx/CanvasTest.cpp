/*
 * Checks the canvas scaling and the vertices and batches that 2D drawing calls produce, without
 * drawing anything on a GPU. Shapes are added to a UiList as quads of four vertices, grouped into
 * batches by clip rectangle, and the tests read those arrays back. Colours, shape sizes and fill
 * amounts travel in the vertices, so a wrong value there would reach the shader unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/DrawList.h"
#include "platform/gfx/Icons.h"
#include "platform/gfx/UiList.h"

using namespace plk;
using namespace plk::gfx;

TEST(CanvasSpace, ScalesTheReferenceResolutionToTheWindow) {
  // A match of 0 keeps the reference width and 1 the height. Expand takes the smaller of the two
  // ratios, so the whole reference area fits: 1536 x 2048 gives 1.42 and 1.067, the scale is
  // 1.067, and the canvas becomes 1440 x 1920.
  struct Case { const char* label; int w, h; float match; float width, height, scale; };
  const Case cases[] = {
      {"reference size", 1080, 1920, 0.5f, 1080, 1920, 1},
      {"half size window", 540, 960, 0.5f, 1080, 1920, 0.5f},
      {"narrow phone keeps the width", 864, 1920, 0, 1080, 2400, 0.8f},
      {"tablet keeps the height", 1440, 1920, 1, 1440, 1920, 1},
      {"expanded on a tall phone", 540, 1200, CanvasSpace::kExpand, 1080, 2400, 0.5f},
      {"expanded on a tablet", 1536, 2048, CanvasSpace::kExpand, 1440, 1920, 1.0666667f},
      {"expanded at the reference aspect", 720, 1280, CanvasSpace::kExpand, 1080, 1920, 0.6666667f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CanvasSpace cs = CanvasSpace::For(c.w, c.h, c.match);
    EXPECT_NEAR(cs.width, c.width, 0.01f);
    EXPECT_NEAR(cs.height, c.height, 0.01f);
    EXPECT_NEAR(cs.scale, c.scale, 1e-4f);
    // The window's far corner must map to the canvas's far corner, which ties the scale to the
    // size.
    Vec2 p = cs.FromPixels({float(c.w), float(c.h)});
    EXPECT_NEAR(p.x, cs.width, 0.01f);
    EXPECT_NEAR(p.y, cs.height, 0.01f);
  }
}

TEST(UiList, ShapesShareABatchUntilAClipChanges) {
  UiList ui;
  ui.RoundRect({0, 0, 100, 50}, 10, {1, 0, 0, 1});
  ui.Circle({50, 50}, 20, {0, 1, 0, 1});
  DrawIcon(ui, Icon::Chest, {200, 200}, 120);
  EXPECT_EQ(ui.Batches().size(), 1u);
  ui.PushClip({10, 10, 300, 300});
  ui.FillRect({0, 0, 10, 10}, {1, 1, 1, 1});
  ui.PopClip();
  ui.FillRect({0, 0, 10, 10}, {1, 1, 1, 1});
  // One before the clip, one inside and one after. The last has no clip, like the first, but
  // cannot join it, because batches keep the order of drawing.
  ASSERT_EQ(ui.Batches().size(), 3u);
  EXPECT_EQ(ui.Batches()[1].clip.w, 300);
  EXPECT_LT(ui.Batches()[2].clip.w, 0) << "no clip after PopClip";
  uint32_t quads = 0;
  for (const UiBatch& b : ui.Batches()) quads += b.quads;
  EXPECT_EQ(quads * 4, ui.Vertices().size());
}

TEST(UiList, GradientCornersCarryTheirColours) {
  UiList ui;
  const Color tl{1, 0, 0, 1}, tr{0, 1, 0, 1}, br{0, 0, 1, 1}, bl{1, 1, 1, 1};
  ui.Gradient({0, 0, 100, 200}, tl, tr, br, bl);
  // Finds a vertex by exact position, so it also proves that one exists there. Colour bytes are
  // scaled back to 0..1 and alpha is left at 1.
  auto colourAt = [&](float x, float y) {
    for (const UiVertex& v : ui.Vertices())
      if (v.x == x && v.y == y) return Color{v.color[0] / 255.0f, v.color[1] / 255.0f, v.color[2] / 255.0f, 1};
    ADD_FAILURE() << "no vertex at " << x << "," << y;
    return Color{};
  };
  EXPECT_EQ(colourAt(0, 0), tl);
  EXPECT_EQ(colourAt(100, 0), tr);
  EXPECT_EQ(colourAt(100, 200), br);
  EXPECT_EQ(colourAt(0, 200), bl);
  // Needs a vertex in the middle, so the rectangle must be cut up. Each channel is at full in two
  // of the four corners, hence 0.5.
  Color mid = colourAt(50, 100);  // the bilinear blend of all four
  EXPECT_NEAR(mid.r, 0.5f, 0.01f);
  EXPECT_NEAR(mid.g, 0.5f, 0.01f);
  EXPECT_NEAR(mid.b, 0.5f, 0.01f);
}

TEST(UiList, RoundedGradientKeepsItsShapeAndBlendsWithoutASeam) {
  UiList ui;
  const Color tl{1, 0, 0, 1}, tr{0, 1, 0, 1}, br{0, 0, 1, 1}, bl{1, 1, 1, 1};
  ui.RoundGradient({0, 0, 100, 200}, 30, tl, tr, br, bl);
  ASSERT_EQ(ui.Batches().size(), 1u);
  ASSERT_GT(ui.Batches()[0].quads, 1u) << "cut into cells, so the blend is bilinear, not two triangles";
  float minLx = 1e9f, maxLx = -1e9f;
  for (const UiVertex& v : ui.Vertices()) {
    EXPECT_EQ(int(v.params[0]), UiList::kRoundBox);  // every cell evaluates the one rounded shape
    // Half the width of 100; shape[2] is the corner radius as passed in.
    EXPECT_FLOAT_EQ(v.shape[0], 50);
    EXPECT_FLOAT_EQ(v.shape[2], 30);
    // Cells carry positions in the whole shape's frame, so its corners round once, not per cell.
    EXPECT_NEAR(v.lx, v.x - 50, 1e-3f);
    minLx = std::min(minLx, v.lx);
    maxLx = std::max(maxLx, v.lx);
    // The colour at a vertex is the blend at its place across the rectangle.
    const float u = std::clamp(v.x / 100, 0.0f, 1.0f), w = std::clamp(v.y / 200, 0.0f, 1.0f);
    // The terms add up to 1 - u, so red depends on x alone: a vertex at x = 25 expects 0.75.
    // Clamping gives vertices in the outer margin the colour of the nearest edge.
    const float red = (1 - w) * (1 - u) + w * (1 - u);  // tl and bl carry red
    EXPECT_NEAR(v.color[0] / 255.0f, red, 0.03f);
  }
  EXPECT_LT(minLx, -50);  // the smoothed edge's margin around the shape
  EXPECT_GT(maxLx, 50);
}

TEST(UiList, FillAmountsReachTheShader) {
  UiList ui;
  ui.RoundRect({0, 0, 100, 20}, 10, {1, 1, 1, 1}, {FillMode::Horizontal, 0.488f});
  ui.Ring({50, 50}, 30, 8, {1, 1, 1, 1}, {FillMode::Radial, 1.7f, 90});
  const UiVertex& bar = ui.Vertices()[0];
  EXPECT_EQ(bar.params[1], float(FillMode::Horizontal));
  EXPECT_FLOAT_EQ(bar.params[2], 0.488f);
  // The bar is a single quad and takes vertices 0 to 3, so the ring starts at 4.
  const UiVertex& ring = ui.Vertices()[4];
  EXPECT_EQ(ring.params[1], float(FillMode::Radial));
  EXPECT_FLOAT_EQ(ring.params[2], 1.0f) << "amounts are clamped to 0..1";
  // The start angle is given in degrees and stored in radians.
  EXPECT_NEAR(ring.params[3], kPi / 2, 1e-5f);
}
