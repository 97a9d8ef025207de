#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/GameFixture.h"

namespace {

// Where `o` sits in the scene, for the failure message.
std::string PathOf(const plk::GameObject& o) {
  std::string path = o.name();
  for (const plk::GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Every one-line caption the screens are built with, shown or not, stays inside its own box: a
// longer caption would run over its button's ends or the card's edge.
TEST_F(GameTest, EveryOneLineCaptionOfTheScreensFitsItsBox) {
  Start();
  int checked = 0;
  for (const auto& root : scene_->roots()) {
    std::vector<plk::Text*> texts;
    root->GetComponentsInChildren(texts, true);
    for (const plk::Text* t : texts) {
      if (t->text.empty() || t->wordWrap) continue;
      const plk::Vec2 box = plk::RectTransform::Of(t->gameObject()).size();
      const plk::Vec2 need = t->preferredSize();
      EXPECT_LE(need.x, box.x + 1) << PathOf(t->gameObject()) << ": \"" << t->text << "\"";
      EXPECT_LE(t->fontSize, box.y + 1) << PathOf(t->gameObject()) << ": \"" << t->text << "\"";
      ++checked;
    }
  }
  EXPECT_GT(checked, 40);
}

}  // namespace
