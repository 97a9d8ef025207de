#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileIO.h"
#include "remoteconfig/Config.h"
#include "remoteconfig/NBSDKManager.h"
#include "tests/platform/SceneFixture.h"

namespace {

using NBSDK::NBSDKManager;

// Turns each call into one line of text, so a whole session can be compared as a list, order
// included.
struct RecordingAttribution : NBSDKManager::Attribution {
  std::vector<std::string> calls;
  void Connect(const std::string& key, int32_t subversion) override {
    calls.push_back("connect " + key + " " + std::to_string(subversion));
  }
  void SendEvent(const std::string& key, const std::string& name) override {
    calls.push_back("event " + key + " " + name);
  }
  void SendEvent(const std::string& key, const std::string& name, const std::string& value) override {
    calls.push_back("event " + key + " " + name + "=" + value);
  }
};

class NBSDKManagerTest : public plk::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The process id keeps test processes that run side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("plinkra-nbsdk-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    NBSDK::Config::Reset();
    // Set after the reset, which would otherwise undo it; the tests expect this number in the
    // connect calls.
    NBSDK::Config::_COHORT_ID = 888007042;
    NBSDKManager::SetAttribution(&attribution_);
    // The callback reads the member anew at each query, so a test can change the player's answer
    // midway by assigning `consented_`.
    NBSDKManager::SetConsent([this] { return consented_; });
  }
  void TearDown() override {
    // The manager class holds a pointer to a member of this fixture and a callback that captures
    // it. Both are withdrawn here, before the fixture is destroyed and they would dangle.
    NBSDKManager::SetAttribution(nullptr);
    NBSDKManager::SetConsent(nullptr);
    NBSDK::Settings::Reset();
    NBSDK::Config::Reset();
    std::filesystem::remove_all(folder_);
    SceneTest::TearDown();
  }
  void UseKey(const std::string& key) {
    std::string path = (folder_ / "NBSDKSettings.json").string();
    plk::FileIO::WriteAtomic(
        path, "{\"hostAddress\": \"\", \"androidAppID\": \"a\", \"attributionKey\": \"" + key + "\"}");
    NBSDK::Settings::UseOverrides({path, ""});
  }
  NBSDKManager* Spawn() { return scene().CreateObject("NBSDKManager")->AddComponent<NBSDKManager>(); }

  std::filesystem::path folder_;
  RecordingAttribution attribution_;
  bool consented_ = true;
};

TEST_F(NBSDKManagerTest, ConnectsWithTheCohortAtStartAndAfterEachResume) {
  UseKey("KEY1");
  NBSDKManager* manager = Spawn();
  // The first frame gives the component its start, which makes the first of the two expected
  // connects; the resume makes the second, and the pause adds none.
  Frames(1);
  scene().SendPause(true);
  scene().SendPause(false);
  manager->sendEvent("Opened");
  manager->sendEvent("Level", "7");
  EXPECT_EQ(attribution_.calls, (std::vector<std::string>{"connect KEY1 888007042", "connect KEY1 888007042",
                                                          "event KEY1 Opened", "event KEY1 Level=7"}));
}

TEST_F(NBSDKManagerTest, NothingConnectsOrIsSentUntilThePlayerAgreesToAnalytics) {
  UseKey("KEY1");
  consented_ = false;
  NBSDKManager* manager = Spawn();
  Frames(1);
  scene().SendPause(true);
  scene().SendPause(false);
  manager->sendEvent("Opened");
  EXPECT_TRUE(attribution_.calls.empty());
  consented_ = true;
  // Consent alone changes nothing until the manager is told; this call makes the connection that
  // start and resume had to skip.
  manager->ConsentChanged();
  manager->sendEvent("Opened");
  EXPECT_EQ(attribution_.calls, (std::vector<std::string>{"connect KEY1 888007042", "event KEY1 Opened"}));
  NBSDKManager::SetConsent(nullptr);  // nobody asked: the same as no
  manager->sendEvent("Later");
  // Still the connect and the one event from before: "Later" was dropped.
  EXPECT_EQ(attribution_.calls.size(), 2u);
}

TEST_F(NBSDKManagerTest, WithoutAKeyAttributionStaysOff) {
  UseKey("");
  plk::Log::Reset();
  Spawn()->sendEvent("Opened");
  Frames(1);
  EXPECT_TRUE(attribution_.calls.empty());
  EXPECT_TRUE(plk::Log::Contains("No attribution key is set; attribution does not start."));
}

TEST(SettingsOverrides, TheCommandLineWinsOverTheEnvironment) {
  // Stands in for the process environment, so the test needs no real variables and knows just this
  // one.
  auto env = [](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "PLINKRA_NBSDK_SETTINGS") return "/env/settings.json";
    return std::nullopt;
  };
  struct Case {
    std::vector<std::string> args;
    std::string settings, ca;
  };
  // Both spellings work, "--name value" and "--name=value". When an option is repeated the last
  // one wins, so /b.json beats /a.json, and an option without its value leaves the result as if it
  // were absent.
  const Case cases[] = {
      {{"plinkra"}, "/env/settings.json", ""},
      {{"plinkra", "--nbsdk-settings", "/cli/s.json", "--ca-bundle=/cli/ca.pem"},
       "/cli/s.json",
       "/cli/ca.pem"},
      {{"plinkra", "--nbsdk-settings=/a.json", "--nbsdk-settings=/b.json"}, "/b.json", ""},
      {{"plinkra", "--ca-bundle"}, "/env/settings.json", ""},  // no value given
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    NBSDK::Settings::Overrides o = NBSDK::Settings::ReadOverrides(c.args, env);
    EXPECT_EQ(o.settingsFile, c.settings);
    EXPECT_EQ(o.caBundle, c.ca);
  }
}

TEST(SettingsHost, OnlyAHostAndPortPass) {
  struct Case {
    const char* host;
    bool valid;
  };
  // A port is optional but must be a usable number: 99999 exceeds the 65535 limit, and a bare
  // colon has none. Paths, queries, user names and spaces are refused as well.
  const Case cases[] = {
      {"config.plinkra.example", true},
      {"127.0.0.1:8443", true},
      {"", false},
      {"a.example/path", false},
      {"a.example?x=1", false},
      {"user@a.example", false},
      {"a.example:", false},
      {"a.example:99999", false},
      {"a b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    NBSDK::Settings s;
    s.hostAddress = c.host;
    EXPECT_EQ(s.HasValidHost(), c.valid);
  }
}

TEST(SettingsAsset, TheShippedAssetLoadsWithoutAServiceHost) {
  NBSDK::Settings::Reset();
  std::optional<NBSDK::Settings> s = NBSDK::Settings::Load("NBSDKSettings");
  ASSERT_TRUE(s.has_value());
  EXPECT_FALSE(s->GetAndroidID().empty());
  // The test above counts an empty host as invalid, so the asset by itself names no server to
  // contact.
  EXPECT_EQ(s->hostAddress, "");
}

}  // namespace
