// Every text the screens show comes from the string tables: after the start, each one that holds
// words is under the string service, so a language switch reaches it.
#include <cctype>
#include <string>
#include <vector>

#include "localisation/LocalizedText.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Text.h"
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
}  // namespace
