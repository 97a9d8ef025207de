/*
 * Loads one language's string table into a process-wide list and fills on-screen texts from it by
 * key. A language switch goes through the setLanguage hook, which by default stores the code,
 * parses the table and then refills the registered texts. That order matters, because refilling
 * looks values up in the new table and reads the active language for font and spacing. Texts
 * filled through str stay listed in TextReferences, so a later switch can reach them.
 */
#include "localisation/Localizer.h"

#include <cassert>
#include <cstdlib>
#include <utility>

#include "localisation/BrindleXML.h"
#include "localisation/Fonts.h"
#include "platform/FileIO.h"

std::vector<StringKeyData> Localizer::KeyData;
std::vector<TextReference> Localizer::TextReferences;

namespace {

std::string& MemoryLanguage() {
  static std::string language = "eng";  // a new save record's language
  return language;
}

std::string EnvironmentLanguage() {
  // The first variable that is set and not empty wins: with LC_ALL empty, LC_MESSAGES unset and
  // LANG "de_DE", the result is "de_DE".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

std::optional<std::string> ReadFromStringsFolder(const std::string& resourcePath) {
  return plk::FileIO::ReadText(plk::FileIO::Join(Localizer::StringsFolder(), resourcePath + ".xml"));
}

Localizer::Hooks DefaultHooks() {
  Localizer::Hooks hooks;
  hooks.activeLanguage = [] { return MemoryLanguage(); };
  hooks.setLanguage = [](const std::string& code) {
    MemoryLanguage() = code;
    Localizer::ParseXML(code);
    Localizer::UpdateReferences();
  };
  hooks.systemLanguage = EnvironmentLanguage;
  hooks.loadText = ReadFromStringsFolder;
  return hooks;
}

Localizer::Hooks& CurrentHooks() {
  // Built on first use, so callers do not depend on the initialisation order of other statics.
  static Localizer::Hooks hooks = DefaultHooks();
  return hooks;
}

std::string Lowered(std::string text) {
  // Plain char may be negative for non-ASCII bytes, which tolower does not accept, hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Callers pass the key without the "^" the table stores. With duplicate keys the first entry wins.
// The pointer refers into KeyData, so it must not be kept across a change to the table.
const std::string* FindValue(const std::string& key) {
  const std::string wanted = "^" + key;
  for (const StringKeyData& entry : Localizer::KeyData)
    if (entry.key == wanted) return &entry.value;
  return nullptr;
}

}  // namespace

// An empty member leaves the hook now in place, which may come from an earlier Bind. Copying it
// over would leave a function that throws when called.
void Localizer::Bind(Hooks hooks) {
  Hooks& current = CurrentHooks();
  if (hooks.activeLanguage) current.activeLanguage = std::move(hooks.activeLanguage);
  if (hooks.setLanguage) current.setLanguage = std::move(hooks.setLanguage);
  if (hooks.systemLanguage) current.systemLanguage = std::move(hooks.systemLanguage);
  if (hooks.loadText) current.loadText = std::move(hooks.loadText);
}

std::string Localizer::ActiveLanguage() { return CurrentHooks().activeLanguage(); }

std::string Localizer::StringsFolder() {
  const char* fromEnvironment = std::getenv("PLINKRA_SOURCE_DIR");
  std::string root = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : PLINKRA_SOURCE_DIR;
  return plk::FileIO::Join(plk::FileIO::Join(root, "assets"), "strings");
}

void Localizer::Reset() {
  KeyData.clear();
  TextReferences.clear();
  // The default hooks read the language from here rather than holding it, so restoring them alone
  // would not reset it.
  MemoryLanguage() = "eng";
  CurrentHooks() = DefaultHooks();
}

// Lowercases first, then tries whole language names, then the locale prefix: "ja_JP.UTF-8" becomes
// "ja_jp.utf-8", is cut at "_" and gives "ja". An empty or unlisted language such as "pt_BR" gives
// "eng".
std::string Localizer::LanguageForSystem(const std::string& systemLanguage) {
  std::string name = Lowered(systemLanguage);
  if (name.rfind("chinese", 0) == 0) return "zh";  // Chinese, simplified and traditional
  static const std::pair<const char*, const char*> kNames[] = {
      {"french", "fr"}, {"german", "de"}, {"japanese", "ja"}, {"korean", "ko"}, {"russian", "ru"}, {"spanish", "es"}};
  for (const auto& [word, code] : kNames)
    if (name == word) return code;
  // A locale: its language is what comes before the territory, encoding or modifier.
  std::string language = name.substr(0, name.find_first_of("_-.@"));
  for (const char* code : {"zh", "fr", "de", "ja", "ko", "ru", "es"})
    if (language == code) return code;
  return "eng";
}

std::string Localizer::SystemLanguage() { return LanguageForSystem(CurrentHooks().systemLanguage()); }

void Localizer::DecideLanguage() {
  CurrentHooks().setLanguage(SystemLanguage());
}

// Loading and parsing finish before KeyData is cleared, so a missing table or malformed XML leaves
// the previous strings in place. An entry's first two children are read by position as key and
// value; further children are ignored.
void Localizer::ParseXML(const std::string& lang) {
  const std::string path = ResourcePath(lang);
  std::optional<std::string> text = CurrentHooks().loadText(path);
  if (!text) throw StringTableError("String table " + path + " not found");
  BrindleXML root(*text, path);
  KeyData.clear();
  for (int i = 0; i < root.NumChildren(); ++i) {
    BrindleXML::Ptr entry = root.GetChildAt(i);
    if (entry->NumChildren() < 2)
      throw StringTableError("String table " + path + ": entry " + std::to_string(i) +
                             " needs a key and a value: " + entry->ToXMLString());
    KeyData.push_back({entry->GetChildAt(0)->Text(), entry->GetChildAt(1)->Text()});
  }
}

// Replaces every placeholder: "Level {number}!" with "7" finds it at 6, resumes at 14 and gives
// "Level 7!". The search resumes after the placeholder in base, so inserted text is never scanned.
std::string Localizer::AddNum(const std::string& base, const std::string& num) {
  static const std::string kPlaceholder = "{number}";
  std::string out;
  size_t from = 0;
  for (size_t at; (at = base.find(kPlaceholder, from)) != std::string::npos; from = at + kPlaceholder.size())
    out += base.substr(from, at - from) + num;
  return out + base.substr(from);
}

std::string Localizer::GetString(const std::string& key) {
  const std::string* value = FindValue(key);
  return value != nullptr ? *value : "none";
}

// An unknown key shows "not found", where GetString returns "none". An empty num leaves any
// placeholder visible. The text is registered before its content and font are set, so a first
// registration captures the spacing it was designed with.
void Localizer::str(plk::TextTarget* textRef, const std::string& key, const std::string& num) {
  assert(textRef != nullptr && "str needs the text component to fill");
  const std::string* value = FindValue(key);
  std::string text = value != nullptr ? *value : "not found";
  if (!num.empty()) text = AddNum(text, num);
  SetReference(textRef, key, num);
  textRef->SetText(text);
  textRef->SetFont(Fonts::Load(Fonts::ForLanguage(ActiveLanguage())));
}

// Keeps one entry per live text. A known text is updated rather than added again, because a new
// entry made under another language would record the zeroed spacing as the designed one.
void Localizer::SetReference(plk::TextTarget* textRef, const std::string& key, const std::string& num) {
  const std::string language = ActiveLanguage();
  for (TextReference& known : TextReferences) {
    if (!known.Refers(textRef)) continue;
    known.Update(key, num);
    known.ApplyLanguage(language);
    return;
  }
  TextReferences.emplace_back(textRef, key, num);
  TextReferences.back().ApplyLanguage(language);
}

void Localizer::UpdateReferences() {
  // A text destroyed since it was filled has nothing left to refresh.
  std::erase_if(TextReferences, [](const TextReference& r) { return !r.Alive(); });
  // By index and by copy: a text's setters may fill further texts while this runs.
  const size_t count = TextReferences.size();
  // The count is taken up front, so texts registered during the loop are not visited; the second
  // test covers a list that shrinks meanwhile.
  for (size_t i = 0; i < count && i < TextReferences.size(); ++i) {
    TextReference entry = TextReferences[i];
    if (plk::TextTarget* text = entry.reference.Get()) str(text, entry.key, entry.num);
  }
}
