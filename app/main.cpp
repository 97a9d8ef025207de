/*
 * Parses the command line, then either writes a stage report or runs the app with the game or demo
 * scene. Bad arguments exit with 2 before anything starts. The setup callback given to RunApp
 * picks one of three paths: game behind the loader, game built at once, or demo. On the loader
 * path a shared flag tells the splash when the launch is over.
 */
#include <algorithm>
#include <iostream>
#include <memory>
#include <utility>

#include "platform/App.h"
#include "platform/AppRunner.h"
#include "common/DataManager.h"
#include "game/GameScene.h"
#include "game/LoaderScene.h"
#include "remoteconfig/Config.h"
#include "game/StageReport.h"
#include "platform/DemoScene.h"
#include "platform/Harness.h"
#include "platform/Scene.h"
#include "platform/audio/Sfx.h"
#include "platform/render/WindowPresenter.h"

namespace {

// Roots already marked for destruction are left out. "objects" comes from a static counter and not
// from a walk of this scene, so it need not match the roots listed.
plk::Json SceneSummary(plk::Scene& scene) {
  plk::Json roots = plk::Json::Array();
  for (auto& r : scene.roots()) {
    if (r->destroyPending()) continue;
    plk::Json o = plk::Json::Object();
    o.Set("name", r->name());
    o.Set("active", r->activeSelf());
    o.Set("children", static_cast<int64_t>(r->childCount()));
    roots.push_back(std::move(o));
  }
  plk::Json s = plk::Json::Object();
  s.Set("roots", std::move(roots));
  s.Set("objects", static_cast<int64_t>(plk::Object::LiveCount()));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  plk::AppOptions options;
  std::string error;
  if (!plk::ParseAppOptions(argc, argv, &options, &error)) {
    // Asking for help also makes the parser return false, with "help" as the error; it prints to
    // standard output and exits with 0.
    if (error == "help") {
      std::cout << plk::AppUsage();
      return 0;
    }
    std::cerr << "plinkra: " << error << "\n" << plk::AppUsage();
    return 2;
  }
  options.ownFiles = {std::string(DataManager::kDefaultSavePath) + DataManager::kExtension};
  if (options.scene != "game" && options.scene != "demo") {
    std::cerr << "plinkra: --scene is game or demo\n";
    return 2;
  }
  // Leaves before the presenter is set or the app runs, but after the scene check, so a bad
  // --scene still fails here.
  if (!options.stageReport.empty()) return StageReport::Run(options.stageReport);
  const bool game = options.scene == "game";
  // Windows start through the loader; headless runs build the game at once unless asked.
  const bool loader = !options.headless ||
                      std::find(options.extra.begin(), options.extra.end(), "--loader") != options.extra.end();
  plk::SetPresenterFactory(plk::WindowPresenter::Factory());
  return plk::RunApp(
      options,
      [&, loader](plk::Scene& scene) {
        plk::Harness::AddDumpSection("scene", [&scene] { return SceneSummary(scene); });
        if (game && loader) {
          // The splash shows and stays responsive while the launch waits for the configuration
          // service; the game scene's load starts once both answers are handled.
          auto launched = std::make_shared<bool>(false);
          // The loader polls this flag on later frames, after the setup callback has returned, so
          // the lambda holds a shared pointer and not a reference to a local. It must be built
          // before StartServices, or there would be no splash to show during the wait.
          LoaderScene::Build(scene, [launched] { return *launched; });
          if (plk::StartupMayBlock()) {
            NBSDK::Config::LaunchOptions options;
            // Runs a frame of this scene whenever the waiting launch calls it, which keeps the
            // window responsive while StartServices blocks.
            options.pump = [&scene] { plk::RunStartupFrame(scene); };
            NBSDK::Config::SetLaunchOptions(std::move(options));
            GameScene::StartServices();
            *launched = true;
          } else {
            // A page never waits: the answers come in from the frame loop.
            NBSDK::Config::LaunchOptions options;
            // StartServices may return before the answers arrive here, so the flag is raised by
            // this callback and not after the call.
            options.done = [launched] { *launched = true; };
            NBSDK::Config::SetLaunchOptions(std::move(options));
            GameScene::StartServices();
          }
        } else if (game) {
          plk::Sfx::Open(plk::App::IsHeadless());
          GameScene::StartServices();
          GameScene::Build(scene);
        } else {
          plk::Sfx::Open(plk::App::IsHeadless());
          plk::BuildDemoScene(scene);
        }
      },
      [game](plk::Scene& scene) {
        // Tests the chosen option, not whether the game scene exists yet, so the hook can also be
        // called while the loader is showing.
        if (game) GameScene::BeforeFrame(scene);
      });
}
