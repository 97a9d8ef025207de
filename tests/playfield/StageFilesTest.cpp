#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Resources.h"
#include "playfield/StageLoader.h"
#include "playfield/StageValidator.h"

namespace {

// Returns file names without .json, the form StageLoader::Load takes, sorted because
// directory_iterator promises no order.
std::vector<std::string> ShippedStages() {
  std::vector<std::string> paths;
  std::filesystem::path dir = plk::Resources::AssetPath("stages");
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json") paths.push_back(entry.path().stem().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Accepts World0a to World17c and Boss0 to Boss19 as whole strings, so World18a or World01a fails.
bool IsCataloguePath(const std::string& path) {
  for (int design = 0; design < 18; ++design)
    for (const char* letter : {"a", "b", "c"})
      if (path == "World" + std::to_string(design) + letter) return true;
  for (int boss = 0; boss < 20; ++boss)
    if (path == "Boss" + std::to_string(boss)) return true;
  return false;
}

}  // namespace

TEST(StageFiles, EveryShippedStageLoadsAndValidates) {
  std::vector<std::string> paths = ShippedStages();
  // An empty listing would let the loop below pass without a single check.
  ASSERT_FALSE(paths.empty());
  StageLoader loader;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(IsCataloguePath(path)) << "not a stage the catalogue can ask for";
    std::string error;
    std::optional<StageDef> stage = loader.Load(path, &error);
    ASSERT_TRUE(stage) << error;
    // rfind from position 0 is a prefix test, so isBoss has to agree with the file name.
    EXPECT_EQ(stage->world.isBoss, path.rfind("Boss", 0) == 0);
    EXPECT_FALSE(stage->idea.empty());
    for (const std::string& problem : StageValidator::Check(*stage)) ADD_FAILURE() << problem;
  }
}

TEST(StageFiles, TheFirstSetAndTheFallbackAreShipped) {
  std::vector<std::string> paths = ShippedStages();
  for (const char* path : {"World0a", "World0b", "World0c", "World9c", "Boss0"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
}

TEST(StageFiles, TheFirstStageNeedsALeanForItsFirstGateOverAWideFunnel) {
  std::string error;
  std::optional<StageDef> stage = StageLoader().Load("World0a", &error);
  ASSERT_TRUE(stage) << error;
  const PieceDef* first = nullptr;
  const PieceDef* funnel = nullptr;
  for (const PieceDef& p : stage->pieces) {
    if (p.doubler && (!first || p.position.z > first->position.z)) first = &p;
    if (p.kind == PieceKind::Funnel) funnel = &p;
  }
  // The first gate a ball can meet stands clear of the drop line (x = 0): a ball left alone
  // rolls past it, so the first lean a new player makes is the one that multiplies.
  ASSERT_TRUE(first);
  EXPECT_GT(std::fabs(first->position.x) - first->size.x / 2, 0.05f);
  ASSERT_TRUE(funnel);
  // At least as wide as the board, so a ball that misses every gate still scores.
  EXPECT_GE(funnel->funnel.topRadius * 2, 1.1f);
}
