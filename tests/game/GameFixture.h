#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "analytics/TJ.h"
#include "game/Core.h"
#include "common/DataManager.h"
#include "game/GameScene.h"
#include "common/GameSettings.h"
#include "common/Services.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "localisation/Localizer.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/Ads.h"
#include "monetisation/StoreCore.h"
#include "platform/App.h"
#include "platform/AppRunner.h"
#include "platform/Harness.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"
#include "remoteconfig/Config.h"
#include "remoteconfig/DVR.h"

// The whole game started headless over one data folder, as many times as a test needs: each
// Start() is a new process start (statics back to their launch values, files kept).
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("plinkra-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(::getpid()));  // other checkouts run the same tests at the same time
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    plk::Log::SetEcho(false);
  }
  void TearDown() override {
    Stop();
    std::filesystem::remove_all(folder_);
    plk::Log::SetEcho(true);
  }

  void Start(int windowWidth = 540, int windowHeight = 960) {
    Launch(windowWidth, windowHeight);
    core_ = GameScene::Build(*scene_);
  }
  // A new process up to its launch: options, services and an empty scene.
  void Launch(int windowWidth = 540, int windowHeight = 960) {
    Stop();
    plk::AppOptions o;
    o.headless = true;
    o.windowWidth = windowWidth;
    o.windowHeight = windowHeight;
    o.dataDir = folder_.string();
    o.debug = debug_;
    plk::App::SetOptions(o);
    plk::Random::InitState(7);
    scene_ = std::make_unique<plk::Scene>();
    GameScene::StartServices();
  }
  // Ends the process: the scene goes, and every static returns to its launch value.
  void Stop() {
    if (scene_) scene_->SendQuit();
    scene_.reset();
    core_ = nullptr;
    GameScene::ResetProcessState();
  }
  void Run(double seconds) {
    int frames = static_cast<int>(seconds / plk::kHeadlessFrameSeconds + 0.5);
    for (int i = 0; i < frames; ++i) {
      GameScene::BeforeFrame(*scene_);
      scene_->Tick(plk::kHeadlessFrameSeconds);
    }
  }
  // Starts and accepts the consent popup as it opens.
  void StartAndAccept() {
    Start();
    core_->gdprManager->PlayBtn();
    Run(2);
  }
  int Saves() const { return DataManager::Stats().written; }
  static int Count(const std::deque<std::string>& lines, const std::string& piece) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(piece) != std::string::npos;
    return n;
  }

  bool debug_ = false;  // the --debug option of the next Start()
  std::filesystem::path folder_;
  std::unique_ptr<plk::Scene> scene_;
  Core* core_ = nullptr;
};
