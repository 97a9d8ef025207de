/*
 * Checks the shipped string tables against each other and against fixed English wording. Each test
 * goes through LoadTable, which parses one language into the shared Localizer state and copies the
 * entries into a map of its own. The Localizer is reset before and after each load, so two tables
 * never mix and a map stays usable once the next language is loaded.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "localisation/Localizer.h"

namespace {

// Codes handed to ParseXML. A new language is checked here only once its code is added.
const char* const kLanguages[] = {"eng", "fr", "de", "es", "ru", "zh", "ja", "ko"};

std::map<std::string, std::string> LoadTable(const std::string& code) {
  Localizer::Reset();
  Localizer::ParseXML(code);
  std::map<std::string, std::string> entries;
  for (const StringKeyData& entry : Localizer::KeyData) {
    // emplace keeps the first value of a repeated key and returns false, so the duplicate is
    // reported and loading goes on.
    EXPECT_TRUE(entries.emplace(entry.key, entry.value).second) << code << " lists " << entry.key << " twice";
  }
  Localizer::Reset();
  return entries;
}

TEST(StringTables, EveryShippedTableParsesAndHoldsEveryEnglishKey) {
  const std::map<std::string, std::string> english = LoadTable("eng");
  ASSERT_GT(english.size(), 50u);
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    std::map<std::string, std::string> table = LoadTable(code);
    // Equal sizes, with no English key missing below, mean the two key sets are the same.
    EXPECT_EQ(table.size(), english.size()) << "no keys beyond the English ones";
    for (const auto& [key, englishValue] : english) {
      auto found = table.find(key);
      if (found == table.end()) {
        ADD_FAILURE() << "missing " << key;
        // There is no entry to read here. Going on to the next key lets one run list every missing
        // one.
        continue;
      }
      const std::string& value = found->second;
      // rfind with position 0 looks only at the start: it gives 0 when the key begins with the
      // caret, otherwise npos.
      EXPECT_EQ(key.rfind('^', 0), 0u) << key;
      EXPECT_FALSE(value.empty()) << key;
      // The shown text is the entry's raw content: markup or entities would appear literally.
      EXPECT_EQ(value.find_first_of("&<>"), std::string::npos) << key << ": " << value;
      bool englishHasNumber = englishValue.find("{number}") != std::string::npos;
      // Compared both ways: a translation of "LVL {number}" must keep the placeholder, and one of
      // "LEVEL" must not gain it.
      EXPECT_EQ(value.find("{number}") != std::string::npos, englishHasNumber) << key << ": " << value;
    }
  }
}

TEST(StringTables, EnglishHoldsTheScreensOwnTexts) {
  const std::map<std::string, std::string> english = LoadTable("eng");
  const std::pair<const char*, const char*> literals[] = {
      {"^RATE_TITLE", "Do you like Plinkra?"}, {"^RATE_MESSAGE", "Help rate us!"}, {"^RATE", "Rate"},
      {"^LATER", "Later"},                     {"^LEVEL", "LEVEL"},                {"^COMPLETE", "COMPLETE"},
      {"^BOSS", "BOSS"},                       {"^DEFEATED", "DEFEATED"},          {"^LVL_NUMBER", "LVL {number}"},
      {"^BASIC", "BASIC"},                     {"^FANCY", "FANCY"},                {"^WATCH_AD", "WATCH AD"},
      {"^CHESTS", "CHESTS"},                   {"^NICE", "NICE!"},                 {"^COOL", "COOL!"},
      {"^WOW", "WOW!"},                        {"^GREAT", "GREAT!"},               {"^YAY", "YAY!"},
      {"^AMAZING", "AMAZING!"},                {"^PROCESSING", "Processing..."},
      {"^LEVEL_BONUS", "LEVEL BONUS"},         {"^EXTRA_BALL_SIGN", "EXTRA BALL"}, {"^NEXT_UP", "NEXT"},
      {"^CONSENT_PERSONALISED_ON", "See ads tailored by your interests"},
      {"^CONSENT_PERSONALISED_OFF", "Don't see ads personalised by your interests"},
      {"^CONSENT_WELCOME_TITLE", "Welcome to Plinkra!"},
      {"^CONSENT_ACCEPT", "Accept and Play"},
      {"^CONSENT_MORE_INFO", "More information"},
  };
  for (const auto& [key, text] : literals) {
    SCOPED_TRACE(key);
    auto found = english.find(key);
    ASSERT_NE(found, english.end());
    EXPECT_EQ(found->second, text);
  }
}

// Texts on screen together that mean different things never share a word: the skip-level pill
// and the HUD's sign that a boss comes next (German once said WEITER on both).
TEST(StringTables, TextsShownTogetherReadApartInEveryLanguage) {
  const std::pair<const char*, const char*> together[] = {{"^SKIP", "^NEXT_UP"}};
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    std::map<std::string, std::string> table = LoadTable(code);
    // operator[] adds an empty string for an absent key, hence the non-const map.
    for (const auto& [a, b] : together) EXPECT_NE(table[a], table[b]) << a << " and " << b;
  }
}

}  // namespace
