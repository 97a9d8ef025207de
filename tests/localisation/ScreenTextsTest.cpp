// Every text the screens show comes from the string tables: after the start, each one that holds
// words is under the string service, so a language switch reaches it.
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "collection/BallMenu.h"
#include "collection/MenuBlock.h"
#include "common/BallType.h"
#include "common/BallTypes.h"
#include "common/FBRef.h"
#include "common/gv.h"
#include "common/pd.h"
#include "localisation/Fonts.h"
#include "localisation/LocalizedText.h"
#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "playfield/Bowl.h"
#include "playfield/LockCool.h"
#include "playfield/MeterManager.h"
#include "screens/NewBallPopup.h"
#include "tests/game/GameFixture.h"

namespace {
// Digits, signs and amounts ("75", "+1", "x3", "$2.99") are not words to translate.
bool HoldsWords(const std::string& s) {
  int letters = 0;
  for (unsigned char c : s) letters += std::isalpha(c) || c >= 0x80 ? 1 : 0;
  return letters >= 2 && s.find('$') == std::string::npos;
}

TEST_F(GameTest, EveryScreenTextWithWordsIsUnderTheStringService) {
  StartAndAccept();
  std::vector<plk::Text*> texts;
  for (const auto& root : scene_->roots()) root->GetComponentsInChildren<plk::Text>(texts, true);
  std::vector<std::string> left;
  // The store's and the ad network's own sheets speak the system's language; the testers' tools
  // stay in English.
  auto outside = [](const plk::GameObject* o) {
    for (; o; o = o->parent())
      if (o->name() == "AdScreens" || o->name() == "StoreSheet" || o->name() == "DebugMenu" ||
          o->name() == "DebugLayer")
        return true;
    return false;
  };
  for (plk::Text* t : texts)
    if (HoldsWords(t->text) && !t->gameObject().GetComponent<LocalizedText>() && !outside(&t->gameObject()))
      left.push_back(t->text + "  (" + t->gameObject().parent()->name() + ")");
  for (const std::string& s : left) ADD_FAILURE() << "not from the string tables: \"" << s << "\"";
}
// The words of play written in the world (a lock blast's praise, the bowl's badge) speak the
// player's language, follow a switch while they show, and are drawn in a face that has their
// glyphs: the window's default face is Latin only here, so a CJK word drawn in it would be boxes.
TEST_F(GameTest, WorldTextsOfPlayFollowTheLanguageInTheirOwnFace) {
  StartAndAccept();
  core_->bowl->ShowPrice();
  plk::TextMesh* badge = core_->bowl->bowlPrice->GetComponent<plk::TextMesh>();
  ASSERT_NE(badge, nullptr);
  gv::coolCount = 0;
  plk::GameObject* blast = plk::Resources::Instantiate("LockCool");
  ASSERT_NE(blast, nullptr);
  LockCool* praise = blast->GetComponent<LockCool>();
  praise->BeginMe();

  struct Case {
    const char* language;
    const char* praise;
    const char* badge;
  };
  const Case cases[] = {{"de", "SCHÖN!", "LEVELBONUS"}, {"ja", "ナイス！", "レベルボーナス"}, {"eng", "NICE!", "LEVEL BONUS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    gv::SetLanguage(c.language);
    EXPECT_EQ(praise->lockTxt->text, c.praise);
    EXPECT_EQ(badge->text, c.badge);
    EXPECT_EQ(badge->face, Fonts::Load(Fonts::ForLanguage(c.language)));
  }

  gv::SetLanguage("ja");
  praise->BeginMe();  // the next blast, in the language in force
  EXPECT_EQ(praise->lockTxt->text, "クール！");
  if (!plk::FileIO::Exists(Fonts::kLatinFontFile) || !plk::FileIO::Exists(Fonts::kCjkFontFile))
    GTEST_SKIP() << "the game's faces are not installed";
  std::unique_ptr<plk::gfx::Font> latin = plk::gfx::Font::Load(Fonts::kLatinFontFile);
  ASSERT_FALSE(latin->HasGlyph(U'ク'));
  plk::RenderSystem system;
  system.SetDefaultFont(latin.get());
  plk::gfx::DrawList frame;
  system.Build(*scene_, 540, 960, frame);
  const plk::gfx::WorldText* drawn = nullptr;
  for (const plk::gfx::WorldText& t : frame.Texts())
    if (t.text == "クール！") drawn = &t;
  ASSERT_NE(drawn, nullptr);
  for (char32_t glyph : {U'ク', U'ー', U'ル', U'！'}) EXPECT_TRUE(drawn->font->HasGlyph(glyph)) << uint32_t(glyph);
}

// The section names are written by code when a screen fills in, after the start has put the
// screens' English captions under the service: each must be keyed, whether the language changes
// while it shows or before it opens.
TEST_F(GameTest, SectionNamesOfTheCollectionAndTheNewBallPopupFollowTheLanguage) {
  StartAndAccept();
  BallMenu& menu = *core_->ballMenu;
  const char* const headings[] = {"BASIS", "SCHICK", "WERBUNG ANSEHEN", "TRUHEN"};  // basic, fancy, reward, key
  ASSERT_EQ(menu.menuSections.size(), std::size(headings));
  auto expectHeadings = [&](const char* when) {
    SCOPED_TRACE(when);
    for (size_t i = 0; i < std::size(headings); ++i) EXPECT_EQ(menu.menuSections[i]->title->text, headings[i]);
  };
  menu.Open();
  gv::SetLanguage("de");
  expectHeadings("switched while the collection shows");
  menu.Close();
  menu.Open();
  expectHeadings("opened in German");
  menu.Close();

  struct Case {
    const char* category;
    const char* german;
    const char* english;
  };
  const Case cases[] = {{"basic", "BASISBALL", "BASIC BALL"},
                        {"fancy", "SCHICKER BALL", "FANCY BALL"},
                        {"key", "TRUHENBALL", "CHEST BALL"},
                        {"reward", "BONUSBALL", "BONUS BALL"}};
  NewBallPopup& popup = *core_->newBallPopup;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    const std::vector<const BallType*> skins = BallTypes::GetBallsOfType(c.category);
    ASSERT_FALSE(skins.empty());
    pd::saveData->activeBallType = skins.back()->_id;
    gv::SetLanguage("de");
    popup.Open();
    EXPECT_EQ(popup.nameTxt->text, c.german) << "opened in German";
    gv::SetLanguage("eng");
    EXPECT_EQ(popup.nameTxt->text, c.english) << "switched while the popup shows";
    popup.Close();
  }
}
// The HUD's boss-next sign shares its English with the buttons that move on, but not its German:
// it keeps its own entry through a language switch, shown or not at the time.
TEST_F(GameTest, TheBossNextSignReadsItsOwnWordNotTheMoveOnButtons) {
  StartAndAccept();
  pd::saveData->bossLevelCounter = static_cast<int32_t>(gv::tuning->boss_frequency) - 1;
  ASSERT_TRUE(gv::isBossNext());
  gv::SetLanguage("de");
  MeterManager& meter = *core_->meterManager;
  meter.UpdateMeter(false);
  ASSERT_TRUE(meter.bossSign->activeSelf());
  EXPECT_EQ(meter.bossSignTxt->text, "NÄCHSTES");
  gv::SetLanguage("eng");
  EXPECT_EQ(meter.bossSignTxt->text, "NEXT");
  gv::SetLanguage("de");
  EXPECT_EQ(meter.bossSignTxt->text, "NÄCHSTES");
}
}  // namespace
