#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "collection/BallMenu.h"
#include "common/FBRef.h"
#include "common/gv.h"
#include "common/pd.h"
#include "localisation/TextReference.h"
#include "playfield/MeterManager.h"
#include "platform/FileIO.h"
#include "platform/gfx/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "screens/NeedGoldPopup.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr const char* kLatin = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// Where `o` sits in the scene, for the failure message.
std::string PathOf(const plk::GameObject& o) {
  std::string path = o.name();
  for (const plk::GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// The screen rectangle the text's glyphs take inside its box, as its alignment places them.
plk::UiRect InkBounds(const plk::Text& t) {
  const plk::UiRect box = t.rectTransform().worldBounds();
  const plk::Vec2 local = t.rectTransform().size();
  const plk::Vec2 need = t.FittedExtent();
  const float w = need.x * (box.xMax - box.xMin) / local.x, h = need.y * (box.yMax - box.yMin) / local.y;
  const int a = static_cast<int>(t.alignment);  // upper, middle, lower rows of left, centre, right
  const float fx = a % 3 == 0 ? 0.0f : a % 3 == 1 ? 0.5f : 1.0f;
  const float fy = a / 3 == 0 ? 1.0f : a / 3 == 1 ? 0.5f : 0.0f;  // screen y grows upwards
  const float x0 = box.xMin + (box.xMax - box.xMin - w) * fx, y0 = box.yMin + (box.yMax - box.yMin - h) * fy;
  return {x0, y0, x0 + w, y0 + h};
}

bool Overlap(const plk::UiRect& a, const plk::UiRect& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

class TextFitTest : public GameTest {
 protected:
  // Measured by the faces the window draws with, where they are installed.
  void SetUp() override {
    GameTest::SetUp();
    latin_ = plk::gfx::Font::Load(kLatin);
    if (!latin_) return;
    if (plk::FileIO::Exists(kCjk)) latin_->AddFallback(kCjk);
    system_ = std::make_unique<plk::RenderSystem>();
    system_->SetDefaultFont(latin_.get());
    system_->SetFallbackFace({kCjk, 0});
    system_->InstallTextMeasure();
  }
  void TearDown() override {
    GameTest::TearDown();
    plk::TextMeasure::Reset();
  }
  std::unique_ptr<plk::gfx::Font> latin_;
  std::unique_ptr<plk::RenderSystem> system_;
};

// Every text the screens are built with, shown or not, in each of the eight languages: its
// glyphs stay inside its box (a long word shrinks the type rather than run over a button's end or
// a card's edge) without shrinking to a smudge, and clear of the icon on its button, with a gap.
TEST_F(TextFitTest, EveryTextOfEveryScreenStaysInsideItsBoxLegibleAndClearOfItsIconInEveryLanguage) {
  const char* const languages[] = {"eng", "fr", "de", "es", "ru", "zh", "ja", "ko"};
  for (const char* code : languages) {
    SCOPED_TRACE(code);
    Start();
    if (std::string(code) != "eng") gv::SetLanguage(code);
    Run(0.1);
    int checked = 0;
    for (const auto& root : scene_->roots()) {
      std::vector<plk::Text*> texts;
      root->GetComponentsInChildren(texts, true);
      for (const plk::Text* t : texts) {
        const plk::Vec2 box = t->rectTransform().size();
        if (t->text.empty() || box.x <= 0 || box.y <= 0) continue;
        const plk::Vec2 need = t->FittedExtent();
        const std::string what = PathOf(t->gameObject()) + ": \"" + t->text + "\"";
        EXPECT_LE(need.x, box.x + 1) << what;
        EXPECT_LE(need.y, box.y + 1) << what;
        // Shrinking keeps a long word inside its box, but a caption that loses more than two
        // fifths of its size and ends under the smallest size a screen sets (the ad badge's 24)
        // reads as a smudge: the Russian skip caption did on its narrow pill.
        const float drawn = t->FittedSize();
        EXPECT_TRUE(drawn >= 0.6f * t->fontSize || drawn >= 24) << what << " drawn at " << drawn;
        if (const plk::GameObject* button = t->gameObject().parent()) {
          for (const auto& icon : button->children()) {
            if ((icon->name() != "Icon" && icon->name() != "Badge") || !icon->GetComponent<plk::Image>()) continue;
            // A caption that touches the icon reads as run into it: keep a gap of a tenth of it.
            plk::UiRect clear = plk::RectTransform::Of(*icon).worldBounds();
            const float gap = (clear.xMax - clear.xMin) * 0.1f;
            clear = {clear.xMin - gap, clear.yMin, clear.xMax + gap, clear.yMax};
            EXPECT_FALSE(Overlap(InkBounds(*t), clear)) << what;
          }
        }
        ++checked;
      }
    }
    EXPECT_GT(checked, 60);
  }
}

// The need-gold popup opens over the collection, whose section dots show through its dim: the
// Close link keeps half its own height clear of them and of the card above it.
TEST_F(TextFitTest, NeedGoldCloseLinkStandsClearOfTheCardAndTheCollectionsDots) {
  Start();
  Run(0.1);
  core_->ballMenu->gameObject().SetActive(true);
  core_->needGold->Open();
  Run(2);  // the link has sprung in
  const plk::UiRect ink = InkBounds(*core_->needGold->closeBtn->GetComponentInChildren<plk::Text>(true));
  const float gap = (ink.yMax - ink.yMin) * 0.5f;
  auto apart = [&ink](const plk::UiRect& r) { return std::max(r.yMin - ink.yMax, ink.yMin - r.yMax); };
  std::vector<plk::GameObject*> others{core_->needGold->gameObject().FindDeep("Card")};
  for (const plk::Image* dot : core_->ballMenu->menuDots) others.push_back(&dot->gameObject());
  ASSERT_EQ(others.size(), 5u);
  for (plk::GameObject* o : others) EXPECT_GE(apart(plk::RectTransform::Of(*o).worldBounds()), gap) << o->name();
}

// The CJK face's ideographs take less of its line than the Latin face's capitals, so a one-line
// caption in Chinese, Japanese or Korean is set larger (the boss-next sign's "次へ" read small
// beside "NEXT"); wrapped running text keeps its size, and English gets the designed size back.
TEST_F(TextFitTest, CjkCaptionsAreSetLargerAndRunningTextIsNot) {
  StartAndAccept();
  pd::saveData->bossLevelCounter = static_cast<int32_t>(gv::tuning->boss_frequency) - 1;
  MeterManager& meter = *core_->meterManager;
  meter.UpdateMeter(false);
  ASSERT_TRUE(meter.bossSign->activeSelf());
  const plk::Text& sign = *meter.bossSignTxt;
  const float designed = sign.fontSize;
  std::vector<plk::Text*> wrapped;
  for (const auto& root : scene_->roots()) root->GetComponentsInChildren(wrapped, true);
  std::erase_if(wrapped, [](const plk::Text* t) { return !t->wordWrap; });
  ASSERT_FALSE(wrapped.empty());
  std::vector<float> running;
  for (const plk::Text* t : wrapped) running.push_back(t->fontSize);
  for (const char* code : {"zh", "ja", "ko", "eng", "ja", "de"}) {
    SCOPED_TRACE(code);
    gv::SetLanguage(code);
    const bool cjk = std::string(code) == "zh" || std::string(code) == "ja" || std::string(code) == "ko";
    EXPECT_FLOAT_EQ(sign.fontSize, cjk ? designed * TextReference::kCjkCaptionScale : designed);
    for (size_t i = 0; i < wrapped.size(); ++i) EXPECT_EQ(wrapped[i]->fontSize, running[i]) << PathOf(wrapped[i]->gameObject());
  }
}

// Long captions keep most of their size where their button has been given the room: Russian
// "ПОЛУЧИТЬ ЗОЛОТО" on the need-gold popup's wide button, German "WERBUNG ENTFERNEN" on the
// tablet's remove-ads strip.
TEST_F(TextFitTest, LongCaptionsKeepMostOfTheirSizeOnTheirWideButtons) {
  struct Case {
    const char* language;
    const char* button;  // the caption's path, from the canvas
  };
  const Case cases[] = {{"ru", "GameCanvas/NeedGoldPopup/Card/ballMenuReward/Caption"},
                        {"de", "GameCanvas/RemoveAdsBar/tablet/Strip/removeAds/Caption"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Start();
    gv::SetLanguage(c.language);
    Run(0.1);
    const plk::Text* caption = nullptr;
    for (const auto& root : scene_->roots()) {
      std::vector<plk::Text*> texts;
      root->GetComponentsInChildren(texts, true);
      for (const plk::Text* t : texts)
        if (PathOf(t->gameObject()) == c.button) caption = t;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_GE(caption->FittedSize(), 0.7f * caption->fontSize) << caption->text;
  }
}

}  // namespace
