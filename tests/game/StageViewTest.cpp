#include <filesystem>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "playfield/Doubler.h"
#include "playfield/Key.h"
#include "playfield/World.h"
#include "tests/game/GameFixture.h"
#include "tests/game/OnScreen.h"

namespace {

class StageViewTest : public GameTest {};

// From the play camera no key on any shipped stage hides behind a gate's value label: the labels
// stand up off the board and cover what lies just up the slope of their gate.
TEST_F(StageViewTest, NoKeySitsBehindAGateLabel) {
  StartAndAccept();
  int keys = 0;
  for (const auto& file : std::filesystem::directory_iterator(plk::Resources::AssetPath("stages"))) {
    const std::string path = file.path().stem().string();
    SCOPED_TRACE(path);
    core_->PlayStagePath(path, 0);
    World* w = core_->world.Get();
    ASSERT_NE(w, nullptr);
    std::vector<Key*> found;
    w->gameObject().GetComponentsInChildren(found, true);
    std::vector<Doubler*> gates;
    w->gameObject().GetComponentsInChildren(gates, true);
    for (const Key* k : found) {
      ++keys;
      const plk::UiRect key = on_screen::Spot(*core_->mainCamera, k->gameObject().position(), 0.045f);
      for (const Doubler* g : gates)
        EXPECT_FALSE(key.Overlaps(on_screen::Label(*core_->mainCamera, *g->doubleTxt))) << g->gameObject().name();
    }
  }
  EXPECT_GT(keys, 40);
}

}  // namespace
