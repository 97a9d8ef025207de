#include "screens/AdScreens.h"

#include <gtest/gtest.h>

#include "tests/game/GameFixture.h"

class AdScreensTest : public GameTest {
 protected:
  AdScreens* Screens() const {
    plk::GameObject* o = scene_->Find("AdScreens");
    return o ? o->GetComponent<AdScreens>() : nullptr;
  }
  static bool BannerVisible() {
    for (const plk::BannerView& b : Services::sdk().ads.Banners())
      if (b.loaded && b.visible && b.position == plk::BannerPosition::BottomCenter) return true;
    return false;
  }
};

// The rewarded ad covers the game with its countdown while the SDK shows it and is gone once the
// simulated viewer has watched it; the banner strip follows the banner's visibility throughout.
TEST_F(AdScreensTest, MirrorsTheAdOnScreenAndTheBanner) {
  StartAndAccept();
  Run(3);
  AdScreens* s = Screens();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->fullscreen->activeSelf());
  EXPECT_FALSE(s->sheet->activeSelf());
  EXPECT_EQ(s->banner->activeSelf(), BannerVisible());

  core_->ButtonClick("anotherBall", nullptr);
  Run(1);
  ASSERT_TRUE(Services::sdk().ads.Screen().showing);
  EXPECT_TRUE(s->fullscreen->activeSelf());
  EXPECT_TRUE(s->countdown->activeSelf());
  EXPECT_FALSE(s->askClose->activeSelf());
  EXPECT_EQ(s->banner->activeSelf(), BannerVisible());

  Run(40);
  EXPECT_FALSE(Services::sdk().ads.Screen().showing);
  EXPECT_FALSE(s->fullscreen->activeSelf());
}
