/*
 * Ties text components to string-table keys, either one by one through Attach or by comparing the
 * texts of a scene with a table in AttachMatching. Both store the key in a LocalizedText
 * component; Apply then hands it to Localizer, which keeps the list of registered texts.
 * AttachMatching borrows Localizer's shared KeyData to parse its table and puts the earlier
 * contents back before it goes through the scene.
 */
#include "localisation/LocalizedText.h"

#include <vector>

#include "localisation/Localizer.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"

namespace {
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The key and number of the entry that `shown` is, or false.
bool Match(const std::vector<StringKeyData>& table, const std::string& shown, std::string* key, std::string* num) {
  static const std::string kPlaceholder = "{number}";
  for (const StringKeyData& e : table) {
    // The key loses its leading "^" here because Localizer's lookup adds it again. Entries are
    // tried in table order, so the first that fits wins.
    if (e.value == shown) return *key = e.key.substr(1), num->clear(), true;
    const size_t at = e.value.find(kPlaceholder);
    if (at == std::string::npos || e.value.find(kPlaceholder, at + 1) != std::string::npos) continue;
    const std::string prefix = e.value.substr(0, at), suffix = e.value.substr(at + kPlaceholder.size());
    // The strict size test leaves at least one character for the number and keeps prefix and
    // suffix from overlapping. With "Level {number}!" and "Level 12!", the sizes are 6 and 1
    // against 9, so the middle is "12".
    if (shown.size() <= prefix.size() + suffix.size() || shown.compare(0, prefix.size(), prefix) != 0 ||
        shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::string middle = shown.substr(prefix.size(), shown.size() - prefix.size() - suffix.size());
    if (AllDigits(middle)) return *key = e.key.substr(1), *num = middle, true;
  }
  return false;
}
}  // namespace

LocalizedText* LocalizedText::Attach(plk::Text* text, const std::string& key) {
  if (!text) return nullptr;
  LocalizedText* l = text->gameObject().GetComponent<LocalizedText>();
  if (!l) l = text->gameObject().AddComponent<LocalizedText>();
  // Only the key is stored; registration waits for Start or Apply. A component that was already
  // there keeps its num.
  l->key = key;
  return l;
}

bool LocalizedText::registered() const {
  const plk::Text* text = gameObject().GetComponent<plk::Text>();
  for (const TextReference& r : Localizer::TextReferences)
    if (r.reference.Get() == text) return true;
  return false;
}

void LocalizedText::Apply() {
  plk::Text* text = gameObject().GetComponent<plk::Text>();
  if (text == nullptr || key.empty()) return;
  // With no table loaded, str would replace the literal with "not found", so the text is only
  // registered.
  if (Localizer::KeyData.empty())
    Localizer::SetReference(text, key, num);
  else
    Localizer::str(text, key, num);
}

int LocalizedText::AttachMatching(plk::Scene& scene, const std::string& englishTable) {
  // Read the English table without disturbing the loaded one.
  std::vector<StringKeyData> loaded = Localizer::KeyData;
  std::vector<StringKeyData> english;
  try {
    Localizer::ParseXML(englishTable);
    english = Localizer::KeyData;
  } catch (const std::exception& e) {
    plk::Log::Warning(std::string("Texts not put under the string service: ") + e.what());
  }
  // Needed after a failure too, since ParseXML can throw with KeyData already cleared or partly
  // filled. In that case `english` is still empty and nothing matches.
  Localizer::KeyData = std::move(loaded);
  int attached = 0;
  std::vector<plk::Text*> texts;
  for (const auto& root : scene.roots()) root->GetComponentsInChildren<plk::Text>(texts, true);
  for (plk::Text* t : texts) {
    if (t->gameObject().GetComponent<LocalizedText>()) continue;
    std::string key, num;
    if (!Match(english, t->text, &key, &num)) continue;
    LocalizedText* l = t->gameObject().AddComponent<LocalizedText>();
    l->key = key;
    l->num = num;
    Localizer::SetReference(t, key, num);
    ++attached;
  }
  return attached;
}
