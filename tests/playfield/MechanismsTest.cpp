/*
 * Checks three stage mechanisms: the push of a force zone, the chase of lit arrows and the
 * mirroring of signs seen from behind. The push is computed straight from the component's fields,
 * so it is tested without a scene. The other two change as frames pass and are stepped with
 * Frames, then read back through the arrows' tint and the sign's local scale.
 */
#include <string>
#include <vector>

#include "platform/render/TextMesh.h"
#include "playfield/FlipScaleMesh.h"
#include "playfield/ForceArrow.h"
#include "playfield/ForceMover.h"
#include "playfield/Tint.h"
#include "tests/playfield/FieldFixture.h"

namespace {

TEST(ForceMover, PushByDirection) {
  struct Case { const char* direction; int a, b; plk::Vec3 push; };
  // The direction must match exactly, so "Both" with a capital gives no push. A single direction
  // uses only the first amount; "both" puts the first on x and the second on z.
  const Case cases[] = {
      {"vertical", 5, -3, {0, 0, 5}},
      {"horizontal", 5, -3, {5, 0, 0}},
      {"both", 5, -3, {5, 0, -3}},
      {"Both", 5, -3, {0, 0, 0}},
      {"", 5, -3, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    ForceMover m;
    m.forceDirection = c.direction;
    m.forceAmount = c.a;
    m.forceAmount2 = c.b;
    plk::Vec3 f = m.GetForce();
    EXPECT_EQ(f.x, c.push.x);
    EXPECT_EQ(f.y, c.push.y);
    EXPECT_EQ(f.z, c.push.z);
  }
}

class ArrowTest : public FieldTest {
 protected:
  ForceArrow* MakeArrows(int n) {
    plk::GameObject* zone = scene().CreateObject("wind");
    // Inactive until the arrow list is filled, because the chase lights its first arrow as it
    // wakes.
    zone->SetActive(false);
    auto* chase = zone->AddComponent<ForceArrow>();
    for (int i = 0; i < n; ++i) {
      plk::GameObject* a = scene().CreateObject("arrow", zone);
      a->AddComponent<plk::TextMesh>();
      chase->arrows.push_back(a);
    }
    zone->SetActive(true);
    return chase;
  }
  static int Lit(const ForceArrow& chase) {
    // Stays -1 when no arrow is at full alpha, which no expected index equals, so a dark row fails
    // in the caller.
    int lit = -1;
    for (size_t i = 0; i < chase.arrows.size(); ++i) {
      float a = TintOf(*chase.arrows[i]).a;
      if (a == 1.0f) {
        EXPECT_EQ(lit, -1) << "one arrow lit at a time";
        lit = static_cast<int>(i);
      } else {
        EXPECT_FLOAT_EQ(a, ForceArrow::kDimAlpha);
      }
    }
    return lit;
  }
};

TEST_F(ArrowTest, ArrowsLightInTurnEveryThreeTenths) {
  ForceArrow* chase = MakeArrows(4);
  // The first entry is taken before any frame has run. Five steps over four arrows then end on
  // index 1, one past the wrap.
  std::vector<int> seen{Lit(*chase)};
  for (int step = 0; step < 5; ++step) {
    Frames(18);  // 0.3 s
    seen.push_back(Lit(*chase));
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST_F(ArrowTest, ASingleArrowStaysLit) {
  ForceArrow* chase = MakeArrows(1);
  for (int step = 0; step < 3; ++step) {
    // With one arrow, the arrow being left and the arrow being reached are the same, so a step
    // must not leave it dim.
    EXPECT_EQ(Lit(*chase), 0);
    Frames(18);
  }
}

TEST_F(FieldTest, SignFacingAwayIsMirroredOnceAndRestoredWhenTurnedBack) {
  // z is negated in both cases and x only when scaleX is set. The three scale values differ in
  // size, so a mix-up of axes would show.
  struct Case { bool scaleX; plk::Vec3 mirrored; };
  for (Case c : {Case{false, {2, 1, -3}}, Case{true, {-2, 1, -3}}}) {
    SCOPED_TRACE(c.scaleX);
    core->mainCamera->SetPosition({0, 0, -10});  // looking along +z at the stage
    plk::GameObject* sign = scene().CreateObject("sign");
    sign->SetLocalScale({2, 1, 3});
    sign->AddComponent<FlipScaleMesh>()->scaleX = c.scaleX;
    Frames(1);  // forward +z points away from the camera
    EXPECT_EQ(sign->localScale().x, c.mirrored.x);
    EXPECT_EQ(sign->localScale().z, c.mirrored.z);
    Frames(3);
    EXPECT_EQ(sign->localScale().z, c.mirrored.z) << "not flipped again every frame";
    sign->SetLocalEulerAngles({0, 180, 0});  // now facing the camera
    Frames(1);
    EXPECT_EQ(sign->localScale().x, 2);
    EXPECT_EQ(sign->localScale().z, 3);
    // Forward now lies along x, at right angles to the camera's view, so the unmirrored state from
    // the step before must remain.
    sign->SetLocalEulerAngles({0, 90, 0});  // edge on: dot product 0 changes nothing
    Frames(1);
    EXPECT_EQ(sign->localScale().z, 3);
    plk::Scene::Destroy(sign);
  }
}

}  // namespace
