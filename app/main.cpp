#include <iostream>

#include "platform/App.h"
#include "platform/AppRunner.h"
#include "game/GameScene.h"
#include "game/StageReport.h"
#include "platform/DemoScene.h"
#include "platform/Harness.h"
#include "platform/Scene.h"
#include "platform/audio/Sfx.h"
#include "platform/render/WindowPresenter.h"

namespace {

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
    if (error != "help") std::cerr << "plinkra: " << error << "\n";
    std::cerr << plk::AppUsage();
    return error == "help" ? 0 : 2;
  }
  if (options.scene != "game" && options.scene != "demo") {
    std::cerr << "plinkra: --scene is game or demo\n";
    return 2;
  }
  if (!options.stageReport.empty()) return StageReport::Run(options.stageReport);
  const bool game = options.scene == "game";
  plk::SetPresenterFactory(plk::WindowPresenter::Factory());
  return plk::RunApp(
      options,
      [&](plk::Scene& scene) {
        plk::Harness::AddDumpSection("scene", [&scene] { return SceneSummary(scene); });
        plk::Sfx::Open(plk::App::IsHeadless());
        if (game) {
          GameScene::StartServices();
          GameScene::Build(scene);
        } else {
          plk::BuildDemoScene(scene);
        }
      },
      [game](plk::Scene& scene) {
        if (game) GameScene::BeforeFrame(scene);
      });
}
