/*
 * Drives the consent popup through the game fixture and checks its texts, layout and saved
 * choices. The text helpers estimate wrapping by measuring word by word, and the fitting tests
 * apply that estimate to the texts gathered from the popup's hierarchy, once for each position of
 * the personalised switch. The behaviour tests press buttons by command name or call the popup's
 * handlers directly, then read back the shown window, the save data and the state of the services.
 * Each test calls Start or StartAndAccept before it touches core_, and the language test starts
 * the game afresh for each language.
 */
#include <sstream>
#include <string>
#include <vector>

#include "localisation/LocalizedText.h"
#include "monetisation/ConsentToggle.h"
#include "monetisation/PersistentData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "screens/MaxOverlay.h"
#include "screens/RemoveAdsBar.h"
#include "tests/game/GameFixture.h"

namespace {

// Lines the text wraps into at `width`, breaking between words as the renderer does.
int WrappedLines(const plk::Text& t, float width, float* widest) {
  int lines = 0;
  *widest = 0;
  std::istringstream paragraphs(t.text);
  std::string paragraph;
  auto measure = [&](const std::string& s) {
    // Measures at the fitted size, so a text that shrinks to suit its box is judged as drawn. The
    // request only points at the string and the font path, so both must outlive the call.
    plk::TextMeasureRequest r{&s, &t.font.file, t.FittedSize(), t.characterSpacing, t.lineSpacing};
    return plk::TextMeasure::Measure(r).x;
  };
  while (std::getline(paragraphs, paragraph)) {
    std::istringstream words(paragraph);
    std::string word, line;
    // A blank paragraph still takes a line: "a", an empty line and "b" count as 3. A newline at
    // the very end adds none, because getline finds nothing after it.
    ++lines;
    while (words >> word) {
      std::string candidate = line.empty() ? word : line + " " + word;
      // The first word of a line is never broken, even when it is wider than the box; it then
      // shows up in widest and fails the width check. With a width of 100, words of 60 and 50
      // whose join measures 115 give two lines and a widest of 60.
      if (!line.empty() && measure(candidate) > width) {
        ++lines;
        line = word;
      } else {
        line = candidate;
      }
      *widest = std::max(*widest, measure(line));
    }
  }
  return lines;
}

// The text wraps within its box's width and its lines within its height.
void ExpectFits(const plk::Text& t) {
  // With no lines the height formula below would come out at -0.2 of the font size, so an empty
  // text is left out.
  if (t.text.empty()) return;
  plk::Vec2 box = plk::RectTransform::Of(t.gameObject()).size();
  float widest = 0;
  int lines = WrappedLines(t, box.x, &widest);
  float height = ((lines - 1) * 1.2f + 1) * t.FittedSize();
  EXPECT_LE(widest, box.x) << t.gameObject().name() << ": \"" << t.text << "\"";
  EXPECT_LE(height, box.y) << t.gameObject().name() << " needs " << lines << " lines: \"" << t.text << "\"";
}

std::vector<plk::Text*> PopupTexts(GDPRManager& popup) {
  std::vector<plk::Text*> texts;
  popup.gameObject().GetComponentsInChildren(texts, true);
  return texts;
}

TEST_F(GameTest, EveryTextOfTheConsentPopupFitsItsBox) {
  Start();
  GDPRManager& popup = *core_->gdprManager;
  for (bool personalised : {true, false}) {
    popup.personalToggle->Toggle(personalised);  // both wordings of the switch label
    std::vector<plk::Text*> texts = PopupTexts(popup);
    // Keeps the loop from passing on nothing if the texts are not found.
    ASSERT_GT(texts.size(), 10u);
    for (const plk::Text* t : texts) ExpectFits(*t);
  }
}

// Every screen of the popup, in each language: each text is its key's entry in that language's
// table, whether the screen was shown before the switch (refilled) or after it (filled as it
// starts), the switch label in both wordings included; in English the screens' own literals are
// the table's.
// Languages that break lines at spaces also fit their boxes (Chinese and Japanese break between
// characters: see the shots).
TEST_F(GameTest, EveryConsentScreenShowsTheTableOfTheLanguageChosen) {
  const char* const languages[] = {"eng", "fr", "de", "es", "ru", "zh", "ja", "ko"};
  for (const char* code : languages) {
    SCOPED_TRACE(code);
    Start();
    GDPRManager& popup = *core_->gdprManager;
    const bool english = std::string(code) == "eng";
    popup.window1->SetActive(true);  // shown before the switch; the options and warning after it
    Run(0.1);
    if (english) {
      // The literals the screens show before any table is loaded: read the table, refill nothing.
      popup.window2->SetActive(true);
      popup.window3->SetActive(true);
      Run(0.1);
      Localizer::ParseXML("eng");
    } else {
      gv::SetLanguage(code);
      // Stops here if the switch did not take, as the comparisons below would otherwise check
      // against another language's table.
      ASSERT_EQ(Localizer::ActiveLanguage(), code);
      popup.window2->SetActive(true);
      popup.window3->SetActive(true);
      Run(0.1);
    }
    // The order matters: ending on true leaves the label in the wording that the check after the
    // loop expects.
    for (bool personalised : {false, true}) {
      popup.personalToggle->Toggle(personalised);
      for (const plk::Text* t : PopupTexts(popup)) {
        if (t->text.empty()) continue;  // the switches' own captions
        const LocalizedText* l = t->gameObject().GetComponent<LocalizedText>();
        ASSERT_NE(l, nullptr) << t->gameObject().name() << " \"" << t->text << "\" has no key";
        const std::string entry = Localizer::GetString(l->key);
        // An entry of "none" counts as no translation. Without this check a text that also reads
        // "none" would pass the comparison below.
        ASSERT_NE(entry, "none") << l->key;
        EXPECT_EQ(t->text, entry) << l->key;
        // WrappedLines breaks at white space alone, so a sentence written without spaces would
        // count as one line far too wide.
        if (std::string(code) != "zh" && std::string(code) != "ja") ExpectFits(*t);
      }
    }
    EXPECT_EQ(popup.toggleTxt->text, Localizer::GetString("CONSENT_PERSONALISED_ON"));
  }
}

TEST_F(GameTest, SwitchesShowTheirChoiceAndTheLabelFollowsThePersonalisedAdsChoice) {
  Start();
  GDPRManager& popup = *core_->gdprManager;
  ConsentToggle& ads = *popup.personalToggle;
  EXPECT_TRUE(ads.state());
  EXPECT_EQ(popup.toggleTxt->text, "See ads tailored by your interests");
  // Taken while the switch is on, as the value the off colour must differ from.
  plk::Color onColor = ads.background->color;
  core_->ButtonClick("togglePersonalized");
  EXPECT_FALSE(popup.persistantData->personalisedAds);
  EXPECT_EQ(popup.toggleTxt->text, "Don't see ads personalised by your interests");
  EXPECT_NE(ads.background->color, onColor);
  // The test runs no frames after the click, so the handle must already rest exactly at its off
  // position.
  EXPECT_EQ(plk::RectTransform::Of(*ads.handle).anchoredPosition().x, ads.handleOff.x);
  core_->ButtonClick("toggleAnalytics");
  EXPECT_FALSE(popup.persistantData->analyticsOn);
  EXPECT_EQ(plk::RectTransform::Of(*popup.analyticsToggle->handle).anchoredPosition().x,
            popup.analyticsToggle->handleOff.x);
}

TEST_F(GameTest, OptionsVisitWithAnalyticsOffWarnsThenCommitsAndClosesWithoutRestarting) {
  StartAndAccept();
  // Counted after the acceptance, so that only saves made by the options visit are compared at the
  // end.
  int saves = Saves();
  core_->ButtonClick("gdprPopup");
  GDPRManager& popup = *core_->gdprManager;
  EXPECT_EQ(popup.shownWindow(), 2);
  EXPECT_FALSE(popup.boardBkgd->activeSelf()) << "options mode has no backdrop board";
  EXPECT_FALSE(core_->maxOverlay->gameObject().activeSelf());
  core_->ButtonClick("toggleAnalytics");
  // With analytics off this leads to the warning, window 3, and nothing closes yet. LetMeFixBtn
  // goes back to the options, and since the switch is still off the second press brings the
  // warning up again; understandBtn then commits the choice.
  popup.PlayBtn2();
  EXPECT_EQ(popup.shownWindow(), 3);
  popup.LetMeFixBtn();
  EXPECT_EQ(popup.shownWindow(), 2);
  popup.PlayBtn2();
  popup.understandBtn();
  EXPECT_FALSE(popup.isShown());
  EXPECT_EQ(pd::saveData->analyticsOn, 0);
  EXPECT_TRUE(core_->maxOverlay->gameObject().activeSelf());
  EXPECT_TRUE(core_->removeAdsBar->gameObject().activeSelf());
  EXPECT_EQ(Saves(), saves + 1) << "one commit; the consent gate does not run again";
  EXPECT_FALSE(gv::GAOK) << "a withdrawal takes effect at once";
}

TEST_F(GameTest, OptionsVisitWithAnalyticsOnCommitsFromTheOptionsScreen) {
  StartAndAccept();
  core_->ButtonClick("gdprPopup");
  core_->ButtonClick("togglePersonalized");
  // Analytics was left on, so the same button that leads to the warning in the test above commits
  // and closes directly.
  core_->gdprManager->PlayBtn2();
  EXPECT_FALSE(core_->gdprManager->isShown());
  EXPECT_EQ(pd::saveData->personalisedAds, 0);
  EXPECT_EQ(Services::sdk().ads.ConsentStatus(), plk::AdConsentStatus::Denied)
      << "reaches the ad SDK at once";
}

TEST_F(GameTest, PrivacyLinkOpensTheConfiguredAddress) {
  Start();
  core_->gdprManager->MoreInfoBtn();
  core_->gdprManager->HereBtn();
  EXPECT_TRUE(core_->gdprManager->didClickPrivacy);
  EXPECT_TRUE(plk::Log::Contains("SHOULD BE FIRING HERE BTN"));
  // Calling back() on an empty list is undefined, so the test must stop here when no address was
  // opened.
  ASSERT_FALSE(plk::App::OpenedURLs().empty());
  EXPECT_EQ(plk::App::OpenedURLs().back(), GameSettings::Get().privacyPolicyUrl);
  EXPECT_EQ(core_->gdprManager->shownWindow(), 1) << "the popup stays as it was";
}

}  // namespace

namespace {

TEST_F(GameTest, ConsentScreensKeepTheirElementsApartAndOnTheBoard) {
  Start();
  GDPRManager& popup = *core_->gdprManager;
  plk::Vec2 board = plk::RectTransform::Of(*popup.boardBkgd).size();
  // Only the direct children of each window are compared; anything nested deeper is covered by its
  // parent's box alone.
  for (plk::GameObject* w : {popup.window0, popup.window1, popup.window2, popup.window3}) {
    std::vector<std::pair<std::string, plk::UiRect>> boxes;
    for (const auto& child : w->children()) {
      const plk::RectTransform& r = plk::RectTransform::Of(*child);
      plk::Vec2 c = r.anchoredPosition(), s = r.size();
      // Treats the anchored position as the centre of the child, in the same space as a board
      // centred on the origin. A child at (100, -50) sized 200 by 80 spans 0 to 200 across and -90
      // to -10 up.
      boxes.push_back({child->name(), {c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2}});
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
      const plk::UiRect& a = boxes[i].second;
      // The limits are inclusive, so an element may lie flush with the board's edge.
      EXPECT_TRUE(a.xMin >= -board.x / 2 && a.xMax <= board.x / 2 && a.yMin >= -board.y / 2 &&
                  a.yMax <= board.y / 2)
          << w->name() << "/" << boxes[i].first << " leaves the board";
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const plk::UiRect& b = boxes[j].second;
        // Boxes overlap only when they do so on both axes. The comparisons are strict, so two
        // boxes sharing an edge, such as 0 to 200 beside 200 to 300, count as apart.
        bool overlap = a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
        EXPECT_FALSE(overlap) << w->name() << ": " << boxes[i].first << " overlaps " << boxes[j].first;
      }
    }
  }
}

}  // namespace
