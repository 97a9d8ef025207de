/*
 * Tests the string service with fake texts: loading tables, inserting numbers, registering filled
 * texts, fonts and the choice of language. The fixture serves tables from a map through the
 * loadText hook, so ParseXML("eng") reads the entry tc_eng_str, while the last test uses the
 * shipped tables. A table has to be parsed before str can fill a text from it; str also registers
 * the text, and UpdateReferences refills those still alive. The service and the fonts are static,
 * so they are reset around the tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "localisation/Fonts.h"
#include "localisation/Localizer.h"
#include "platform/XmlTextReader.h"
#include "tests/localisation/FakeText.h"

namespace {

const plk::FontFace kLatin{Fonts::kLatinFontFile, 0};
const plk::FontFace kJapanese{Fonts::kCjkFontFile, Fonts::kCjkJapaneseFace};

// Resets the service and serves string tables from memory.
class LocalizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localizer::Reset();
    Fonts::Reset();
    Localizer::Hooks hooks;
    // The hook reads the map at call time, so a table that a test adds later is seen by the next
    // ParseXML. A path without an entry gives no text, which ParseXML reports as a
    // StringTableError.
    hooks.loadText = [this](const std::string& path) -> std::optional<std::string> {
      auto found = tables.find(path);
      if (found == tables.end()) return std::nullopt;
      return found->second;
    };
    Localizer::Bind(hooks);
  }
  void TearDown() override {
    Localizer::Reset();
    Fonts::Reset();
  }

  // Keys in a table begin with a caret, while str and GetString are called without it. PLAY is
  // there twice to show which entry wins.
  std::map<std::string, std::string> tables = {
      {"tc_eng_str",
       "<t><e><k>^LEVEL</k><v>Level {number}</v></e><e><k>^PLAY</k><v>PLAY</v></e>"
       "<e><k>^PLAY</k><v>second PLAY</v></e><e><k>^PAIR</k><v>{number} of {number}</v></e></t>"},
  };
};

TEST_F(LocalizerTest, LooksUpFillsAndInsertsNumbers) {
  Localizer::ParseXML("eng");
  ASSERT_EQ(Localizer::KeyData.size(), 4u);
  EXPECT_EQ(Localizer::KeyData[0].key, "^LEVEL") << "keys keep their caret";

  struct Case {
    const char* label;
    const char* key;
    const char* num;
    const char* shown;
  };
  const Case cases[] = {
      {"number inserted", "LEVEL", "12", "Level 12"},
      {"no number leaves the placeholder", "LEVEL", "", "Level {number}"},
      {"every placeholder replaced", "PAIR", "3", "3 of 3"},
      {"the earlier of two equal keys wins", "PLAY", "", "PLAY"},
      {"keys are case-sensitive", "play", "", "not found"},
      {"unknown key", "NOPE", "7", "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeText text;
    Localizer::str(&text, c.key, c.num);
    EXPECT_EQ(text.text, c.shown);
    // The font is set even when the key is unknown.
    EXPECT_EQ(text.font, kLatin);
  }
  EXPECT_EQ(Localizer::GetString("PLAY"), "PLAY");
  // GetString answers a missing key with "none", where str shows "not found".
  EXPECT_EQ(Localizer::GetString("NOPE"), "none");
  EXPECT_EQ(Localizer::AddNum("x", "5"), "x");
}

TEST_F(LocalizerTest, FillingTheSameTextAgainKeepsOneUpdatedRegistration) {
  Localizer::ParseXML("eng");
  FakeText text(1.5f, 12.0f);
  Localizer::str(&text, "PLAY");
  text.charSpacing = 9;  // changed by someone else after the first fill
  // A second registration would make a later refresh write two strings to the same text, so the
  // first one is updated with the new key and number.
  Localizer::str(&text, "LEVEL", "4");
  ASSERT_EQ(Localizer::TextReferences.size(), 1u);
  EXPECT_EQ(Localizer::TextReferences[0].key, "LEVEL");
  EXPECT_EQ(Localizer::TextReferences[0].num, "4");
  EXPECT_FLOAT_EQ(text.charSpacing, 1.5f) << "English gets the spacing recorded at the first fill";
  EXPECT_FLOAT_EQ(text.lineSpacing, 12.0f);
}

TEST_F(LocalizerTest, StringTableFailures) {
  Localizer::ParseXML("eng");
  // This table is not well-formed, as an end tag does not match its start. The next one is
  // well-formed, but its second entry has no value.
  tables["tc_bad_str"] = "<t><e><k>^A</k><v>a</v></e><e><k>^B</v></e></t>";
  tables["tc_short_str"] = "<t><e><k>^A</k><v>a</v></e><e><k>^B</k></e><e><k>^C</k><v>c</v></e></t>";

  EXPECT_THROW(Localizer::ParseXML("xx"), StringTableError);
  EXPECT_EQ(Localizer::KeyData.size(), 4u) << "a missing table leaves the loaded one";

  try {
    Localizer::ParseXML("bad");
    FAIL() << "a malformed table must not load";
  } catch (const plk::XmlError& error) {
    EXPECT_NE(std::string(error.what()).find("mismatch"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Localizer::KeyData.size(), 4u) << "a malformed table leaves the loaded one";

  EXPECT_THROW(Localizer::ParseXML("short"), StringTableError);
  // Unlike malformed XML, a short entry is noticed only while entries are being stored. The old
  // table is gone by then, A has been kept and C is not reached.
  ASSERT_EQ(Localizer::KeyData.size(), 1u) << "entries before the short one stay";
  EXPECT_EQ(Localizer::KeyData[0].value, "a");
}

TEST_F(LocalizerTest, MissingFontFileLeavesTheTextWithoutFont) {
  Localizer::ParseXML("eng");
  Fonts::SetFace(Fonts::Base, {"/nonexistent/font.ttf", 0});
  FakeText text;
  // Starting with a font proves that the empty one found afterwards was set by the fill.
  text.font = kLatin;
  Localizer::str(&text, "PLAY");
  EXPECT_EQ(text.fontSets, 1);
  EXPECT_TRUE(text.font.Empty());
}

TEST(LocalizerLanguage, SystemLanguageMapsToACode) {
  struct Case {
    const char* system;
    const char* code;
  };
  // A system name may be a plain language name or a locale with region, encoding or modifier, and
  // the language part decides. Languages without a table of their own, such as Portuguese, as well
  // as "C" and an empty name, fall back to eng.
  const Case cases[] = {
      {"Chinese", "zh"},       {"ChineseSimplified", "zh"}, {"ChineseTraditional", "zh"}, {"zh_TW.UTF-8", "zh"},
      {"zh-Hant", "zh"},       {"French", "fr"},            {"fr_CA.UTF-8", "fr"},        {"German", "de"},
      {"de_DE@euro", "de"},    {"Japanese", "ja"},          {"ja_JP.UTF-8", "ja"},        {"Korean", "ko"},
      {"ko_KR", "ko"},         {"Russian", "ru"},           {"ru", "ru"},                 {"Spanish", "es"},
      {"es_MX.UTF-8", "es"},   {"English", "eng"},          {"en_US.UTF-8", "eng"},       {"Portuguese", "eng"},
      {"pt_BR.UTF-8", "eng"},  {"C", "eng"},                {"", "eng"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    EXPECT_EQ(Localizer::LanguageForSystem(c.system), c.code);
  }
}

// The shipped English and Japanese tables, through the same path the game uses.
TEST(LocalizerSwitch, EnglishToJapaneseAndBackRefreshesEveryText) {
  Localizer::Reset();
  Fonts::Reset();
  std::string systemLanguage = "ja_JP.UTF-8";
  std::string saved = "eng";  // stands in for the save record
  int saves = 0;
  Localizer::Hooks hooks;
  hooks.activeLanguage = [&] { return saved; };
  hooks.systemLanguage = [&] { return systemLanguage; };
  hooks.setLanguage = [&](const std::string& code) {  // what gv.SetLanguage does
    saved = code;
    ++saves;
    // The parse has to come first, because the refill takes its strings from the table loaded at
    // that moment.
    Localizer::ParseXML(code);
    Localizer::UpdateReferences();
  };
  Localizer::Bind(hooks);
  Localizer::ParseXML("eng");

  // The spacings differ from text to text, so a mix-up between registrations would show once
  // English is restored.
  FakeText title(2.0f, 30.0f), level(0.5f, -4.0f), button(0, 0);
  auto gone = std::make_unique<FakeText>(1.0f, 1.0f);
  Localizer::str(&title, "RATE_TITLE");
  Localizer::str(&level, "LEVEL_NUMBER", "12");
  Localizer::str(&button, "NO_THANKS");
  Localizer::str(gone.get(), "PLAY");
  gone.reset();  // a text destroyed after it was filled
  EXPECT_EQ(title.text, "Do you like Plinkra?");
  EXPECT_EQ(level.text, "Level 12");

  // The system language maps to ja while the record says eng, so the setLanguage hook runs once
  // and refills the live texts.
  Localizer::DecideLanguage();
  EXPECT_EQ(saved, "ja");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(title.text, "Plinkra\xE3\x81\xAF\xE6\xA5\xBD\xE3\x81\x97\xE3\x81\x84\xEF\xBC\x9F");  // Plinkraは楽しい？
  // The literal is split before 12 because a hex escape takes in as many hex digits as follow it,
  // and the number would otherwise become part of the last one.
  EXPECT_EQ(level.text, "\xE3\x83\xAC\xE3\x83\x99\xE3\x83\xAB" "12");                             // レベル12
  EXPECT_EQ(button.text, Localizer::GetString("NO_THANKS"));
  for (FakeText* text : {&title, &level, &button}) {
    EXPECT_EQ(text->font, kJapanese);
    EXPECT_FLOAT_EQ(text->charSpacing, 0);
    EXPECT_FLOAT_EQ(text->lineSpacing, 0);
  }
  // Four texts were filled. The refresh drops the entry of the destroyed one and does not write
  // through it.
  EXPECT_EQ(Localizer::TextReferences.size(), 3u) << "one registration per live text";

  // en_GB leads back to eng by the same route. The spacings expected below are those recorded at
  // the first fill, not the zeros that Japanese left in the texts.
  systemLanguage = "en_GB.UTF-8";
  Localizer::DecideLanguage();
  EXPECT_EQ(title.text, "Do you like Plinkra?");
  EXPECT_EQ(level.text, "Level 12");
  EXPECT_EQ(button.text, "NO THANKS");
  EXPECT_EQ(title.font, kLatin);
  EXPECT_FLOAT_EQ(title.charSpacing, 2.0f);
  EXPECT_FLOAT_EQ(title.lineSpacing, 30.0f);
  EXPECT_FLOAT_EQ(level.charSpacing, 0.5f);
  EXPECT_FLOAT_EQ(level.lineSpacing, -4.0f);
  // The hooks and the registered texts refer to locals of this test, so the static service is
  // reset before they go out of scope.
  Localizer::Reset();
}

}  // namespace
