/*
 * Checks that the attribution key is found in the service settings asset and not in the game
 * settings file, and that it reaches the SDK without appearing in the log or the state dump.
 */
#include <string>

#include "platform/FileIO.h"
#include "platform/Resources.h"
#include "remoteconfig/Settings.h"
#include "tests/game/GameFixture.h"

namespace {

// The attribution key has one home, the configuration service's settings asset, and never
// reaches a log line or a dump.
TEST_F(GameTest, TheAttributionKeyComesOnlyFromTheServiceSettingsAndIsNeverLogged) {
  std::optional<NBSDK::Settings> s = NBSDK::Settings::Load("NBSDKSettings");
  ASSERT_TRUE(s.has_value());
  const std::string key = s->GetAttributionKey();
  ASSERT_EQ(key.size(), 32u);
  std::optional<std::string> gameSettings = plk::FileIO::ReadText(plk::Resources::AssetPath("settings/GameSettings.json"));
  ASSERT_TRUE(gameSettings.has_value());
  EXPECT_EQ(gameSettings->find("attributionKey"), std::string::npos);
  EXPECT_EQ(gameSettings->find(key), std::string::npos);

  StartAndAccept();
  // The scripted purchase drives an event through the game; the log line expected below proves it
  // happened, so the key's absence isn't just an empty log.
  Services::sdk().store.ScriptNextPurchase(plk::PurchaseOutcome::Succeed);
  core_->ButtonClick("removeAds");
  Run(3);
  EXPECT_EQ(TJ::API_KEY, key);
  EXPECT_TRUE(plk::Log::Contains("RemoveAdsPurchased"));
  EXPECT_FALSE(plk::Log::Contains(key));
  EXPECT_EQ(plk::Harness::Dump().Dump().find(key), std::string::npos);
}

}  // namespace
