#include <string>
#include <vector>

#include "common/UiBuilder.h"
#include "localisation/Fonts.h"
#include "localisation/LocalizedText.h"
#include "localisation/Localizer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "screens/LevelComplete.h"
#include "screens/StartScreen.h"
#include "tests/game/GameFixture.h"

namespace {

class GameLanguageTest : public GameTest {
 protected:
  // What each registered text shows now, a screen's text or a world text.
  struct Shown {
    std::string text;
    plk::FontFace font;
    float characterSpacing = 0, lineSpacing = 0;
  };
  std::vector<Shown> Registered() const {
    std::vector<Shown> out;
    for (const TextReference& r : Localizer::TextReferences) {
      plk::TextTarget* target = r.reference.Get();
      if (auto* t = dynamic_cast<plk::Text*>(target)) out.push_back({t->text, t->font, t->characterSpacing, t->lineSpacing});
      else if (auto* w = dynamic_cast<plk::TextMesh*>(target)) out.push_back({w->text, w->face, w->characterSpacing, 0});
      else out.emplace_back();
    }
    return out;
  }
  static std::string Value(const std::string& lang, const std::string& key) {
    Localizer::ParseXML(lang);
    return Localizer::GetString(key);
  }
};

// The first start shows the consent popup, whose texts carry their keys; the other screens' texts
// that show an English entry are put under the service by matching.
TEST_F(GameLanguageTest, SwitchingToJapaneseAndBackRefillsEveryRegisteredTextWithItsFontAndSpacing) {
  Start();
  Run(0.5);
  plk::Text* levelLabel = UiBuilder::Label("LevelLabel", &core_->startScreen->gameObject(), {0, 0}, {400, 100},
                                           "Level 12", 40, {1, 1, 1, 1});
  levelLabel->characterSpacing = 4;
  levelLabel->lineSpacing = -10;
  const size_t keyed = Localizer::TextReferences.size();
  ASSERT_GE(keyed, 4u);  // the welcome screen's title, body and buttons
  const int attached = LocalizedText::AttachMatching(*scene_);
  ASSERT_GE(attached, 1);  // the label above
  const size_t registered = keyed + static_cast<size_t>(attached);
  ASSERT_EQ(Localizer::TextReferences.size(), registered);
  const std::vector<std::string> englishShown = [&] {
    std::vector<std::string> t;
    for (const Shown& x : Registered()) t.push_back(x.text);
    return t;
  }();
  const int saves = Saves();

  gv::SetLanguage("ja");
  EXPECT_EQ(pd::saveData->activeLanguage, "ja");
  EXPECT_EQ(Saves(), saves + 1);
  int changed = 0;  // a gate's "2x" reads the same in Japanese
  const plk::FontFace japanese = Fonts::Load(Fonts::JP);
  ASSERT_FALSE(japanese.Empty());  // the CJK face is installed by ./dev
  for (size_t i = 0; i < Localizer::TextReferences.size(); ++i) {
    const TextReference& r = Localizer::TextReferences[i];
    const Shown t = Registered()[i];
    SCOPED_TRACE(r.key);
    EXPECT_EQ(t.text, Localizer::AddNum(Localizer::GetString(r.key), r.num));
    changed += t.text != englishShown[i];
    EXPECT_EQ(t.font, japanese);
    EXPECT_EQ(t.characterSpacing, 0);
    EXPECT_EQ(t.lineSpacing, 0);
  }
  EXPECT_GE(changed, 3);
  EXPECT_EQ(levelLabel->text, Localizer::AddNum(Value("ja", "LEVEL_NUMBER"), "12"));

  gv::SetLanguage("eng");
  EXPECT_EQ(Localizer::TextReferences.size(), registered);  // refills, never re-registers
  for (size_t i = 0; i < Localizer::TextReferences.size(); ++i) {
    EXPECT_EQ(Registered()[i].text, englishShown[i]);
    EXPECT_EQ(Registered()[i].font, Fonts::Load(Fonts::Base));
  }
  EXPECT_EQ(levelLabel->text, "Level 12");
  EXPECT_EQ(levelLabel->characterSpacing, 4);
  EXPECT_EQ(levelLabel->lineSpacing, -10);
}

// The level-complete screen's level numbers are entries with a number in them: shown in the
// player's language when the screen opens, and again after a switch while it shows.
TEST_F(GameLanguageTest, LevelNumbersFollowTheLanguage) {
  Start();
  Run(0.5);
  LevelComplete* lc = core_->levelComplete;
  lc->Open();
  const std::string english = lc->currentLvlTxt->text;
  ASSERT_EQ(english.rfind("LVL ", 0), 0u) << english;
  const std::string number = english.substr(4);
  gv::SetLanguage("fr");
  EXPECT_EQ(lc->currentLvlTxt->text, "NIV. " + number);
  EXPECT_EQ(lc->newBallLvl->text.rfind("NIV. ", 0), 0u) << lc->newBallLvl->text;
  gv::SetLanguage("ja");
  EXPECT_EQ(lc->currentLvlTxt->text, "Lv." + number);
  gv::SetLanguage("eng");
  EXPECT_EQ(lc->currentLvlTxt->text, english);
  gv::SetLanguage("ru");
  lc->Open();  // the next level's screen, opened in Russian
  EXPECT_EQ(lc->currentLvlTxt->text, "УР. " + std::to_string(std::stoi(number) + 1));
}

TEST_F(GameLanguageTest, TheLanguageComesFromTheSaveRecordAndABrokenTableLeavesTheTextsAlone) {
  Start();
  pd::saveData->activeLanguage = "ko";
  EXPECT_EQ(Localizer::ActiveLanguage(), "ko");
  plk::Text* label = UiBuilder::Label("L", &core_->startScreen->gameObject(), {0, 0}, {400, 100}, "PLAY", 40, {});
  LocalizedText::AttachMatching(*scene_);
  Localizer::Hooks broken;
  broken.loadText = [](const std::string&) { return std::optional<std::string>("<strings><oops>"); };
  Localizer::Bind(broken);
  gv::SetLanguage("fr");
  EXPECT_EQ(label->text, "PLAY");
  EXPECT_TRUE(plk::Log::Contains("String table not loaded"));
}

}  // namespace
