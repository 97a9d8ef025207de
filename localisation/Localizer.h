#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "localisation/StringKeyData.h"
#include "localisation/TextReference.h"
#include "platform/TextTarget.h"

// A string table that is missing or has an entry without a key and a value.
class StringTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game's string service: picks a language, loads its string table, fills on-screen texts by
// key with the language's font and spacing, and refreshes every text it filled when the
// language changes. All state is process-wide; main thread only.
class Localizer {
 public:
  static std::vector<StringKeyData> KeyData;          // the loaded table, in file order
  static std::vector<TextReference> TextReferences;   // every text filled so far, first fill first

  static void DecideLanguage();
  // Throws StringTableError for a missing table or a short entry, plk::XmlError for bad XML.
  static void ParseXML(const std::string& lang);
  static void str(plk::TextTarget* textRef, const std::string& key, const std::string& num = "");
  static void SetReference(plk::TextTarget* textRef, const std::string& key, const std::string& num);
  static void UpdateReferences();
  static std::string AddNum(const std::string& base, const std::string& num);
  static std::string GetString(const std::string& key);

  // "zh", "fr", "de", "ja", "ko", "ru", "es" or "eng" for a system language given as a name
  // ("Japanese", "ChineseTraditional") or a locale ("ja_JP.UTF-8", "zh-Hant").
  static std::string LanguageForSystem(const std::string& systemLanguage);
  // The code the device's language maps to (LC_ALL, LC_MESSAGES, LANG on this platform).
  static std::string SystemLanguage();
  static std::string ResourcePath(const std::string& lang) { return "tc_" + lang + "_str"; }

  // How the service reaches the rest of the game. The game statics bind activeLanguage to the
  // save record and setLanguage to gv.SetLanguage (store, save, then ParseXML and
  // UpdateReferences); the defaults keep the language in memory and do the same minus the save.
  struct Hooks {
    std::function<std::string()> activeLanguage = {};
    std::function<void(const std::string& code)> setLanguage = {};
    std::function<std::string()> systemLanguage = {};  // default: LC_ALL, LC_MESSAGES, then LANG
    std::function<std::optional<std::string>(const std::string& resourcePath)> loadText = {};  // default: StringsFolder
  };
  static void Bind(Hooks hooks);  // empty members keep their defaults
  static std::string ActiveLanguage();
  // assets/strings of the source tree (PLINKRA_SOURCE_DIR from the environment, else the build's).
  static std::string StringsFolder();

  static void Reset();  // empties both lists and restores the default hooks
};
