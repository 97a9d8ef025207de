#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "screens/MaxOverlay.h"
#include "tests/screens/ScreenFixture.h"

namespace {

// The settings card holds its shown rows with no hole where a hidden one would be, whichever of
// the optional rows (restore, on stores that have it; remove ads, until bought) it shows.
TEST_F(ScreenTest, TheSettingsCardFitsTheRowsItShows) {
  constexpr float kMostSpace = 60;  // canvas units between two rows, and under the last one
  struct Case {
    const char* label;
    bool restore;
    bool removeAds;
  };
  const Case cases[] = {{"every row", true, true},
                        {"no restore on this store", false, true},
                        {"ads bought off", true, false},
                        {"neither", false, false}};
  StartPlaying();
  MaxOverlay& overlay = *core_->maxOverlay;
  overlay.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    overlay.restoreBtn->SetActive(c.restore);
    overlay.removeAdsBtn->SetActive(c.removeAds);
    overlay.Toggle(true);
    plk::GameObject& card = *overlay.settingsContent;
    std::vector<plk::UiRect> rows;  // in the card's units, its centre at the origin
    for (const auto& child : card.children()) {
      if (!child->activeSelf() || child->name() == "Header") continue;
      const plk::RectTransform& r = plk::RectTransform::Of(*child);
      const plk::Vec2 at = r.anchoredPosition(), size = r.sizeDelta();
      rows.push_back({at.x - size.x / 2, at.y - size.y / 2, at.x + size.x / 2, at.y + size.y / 2});
    }
    std::sort(rows.begin(), rows.end(), [](const plk::UiRect& a, const plk::UiRect& b) { return a.yMax > b.yMax; });
    ASSERT_EQ(rows.size(), 6u + c.restore + c.removeAds);  // title, two switches, language, privacy, close
    const float bottom = -plk::RectTransform::Of(card).sizeDelta().y / 2;
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].yMin - rows[i].yMax, kMostSpace) << "above row " << i;
    EXPECT_GE(rows.back().yMin, bottom);
    EXPECT_LE(rows.back().yMin - bottom, kMostSpace) << "under the last row";
    overlay.Toggle(false);
  }
}

}  // namespace
