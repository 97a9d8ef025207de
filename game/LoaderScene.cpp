#include "game/LoaderScene.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameScene.h"
#include "game/UiBuilder.h"
#include "localisation/Fonts.h"
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "playfield/StageLoader.h"
#include "screens/GameCoverLoader.h"
#include "screens/LoadScreen.h"

using plk::GameObject;

namespace {
constexpr plk::Color kBackdrop{0.07f, 0.08f, 0.12f, 1};
constexpr plk::Color kTrack{1, 1, 1, 0.15f};
constexpr plk::Color kFill{0.14f, 0.49f, 0.91f, 1};  // "247EE7"
constexpr float kBarWidth = 600;

// The bar under the cover follows the load.
class LoadProgress : public plk::Component {
 public:
  LoadScreen* screen = nullptr;
  GameObject* fill = nullptr;
  plk::Text* label = nullptr;
  void Update() override {
    const float p = screen && screen->ao ? screen->ao->progress() / plk::SceneLoad::kLoadedMark : 0;
    const float width = kBarWidth * std::min(p, 1.0f);
    plk::RectTransform::Of(*fill).Place({0.5f, 0.5f}, {(width - kBarWidth) * 0.5f, 0}, {width, 24});
    if (label) label->text = std::to_string(static_cast<int>(std::min(p, 1.0f) * 100 + 0.5f)) + "%";
  }
};

std::vector<std::string> StagePaths() {
  std::vector<std::string> paths;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(plk::Resources::AssetPath("stages"), ec))
    if (e.path().extension() == ".json") paths.push_back(e.path().stem().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}
}  // namespace

std::vector<plk::SceneLoad::Step> LoaderScene::GameSteps(plk::Scene& scene, std::function<bool()> launchDone,
                                                         std::shared_ptr<std::function<void()>> wake) {
  std::vector<plk::SceneLoad::Step> steps;
  steps.push_back({"configuration", [launchDone] { return !launchDone || launchDone(); }});
  steps.push_back({"sounds", [] {
                     plk::Sfx::Open(plk::App::IsHeadless());
                     return true;
                   }});
  steps.push_back({"fonts", [] {
                     for (const std::string* f : {&Fonts::Base, &Fonts::ZH, &Fonts::JP, &Fonts::KR})
                       if (Fonts::Load(*f).Empty()) plk::Log::Warning("Font not installed: " + *f);
                     return true;
                   }});
  // Every stage file is read and checked, a few a frame, so a broken one shows before play.
  auto stages = std::make_shared<std::vector<std::string>>(StagePaths());
  for (size_t from = 0; from < stages->size(); from += kStagesPerFrame)
    steps.push_back({"stages", [stages, from] {
                       static const StageLoader loader;
                       for (size_t i = from; i < std::min(from + kStagesPerFrame, stages->size()); ++i) {
                         std::string error;
                         if (!loader.Load((*stages)[i], &error))
                           plk::Log::Warning("Stage " + (*stages)[i] + " does not load: " + error);
                       }
                       return true;
                     }});
  steps.push_back({"scene", [&scene, wake] {
                     // Built asleep and hidden; the hand-over shows it and wakes the controller.
                     std::vector<GameObject*> before;
                     for (const auto& r : scene.roots()) before.push_back(r.get());
                     Core* core = GameScene::Build(scene, false);
                     auto shown = std::make_shared<std::vector<GameObject*>>();
                     for (const auto& r : scene.roots())
                       if (std::find(before.begin(), before.end(), r.get()) == before.end() && r->activeSelf()) {
                         r->SetActive(false);
                         shown->push_back(r.get());
                       }
                     *wake = [shown, core] {
                       for (GameObject* o : *shown) o->SetActive(true);
                       GameScene::Wake(*core);
                     };
                     return true;
                   }});
  return steps;
}

LoadScreen* LoaderScene::Build(plk::Scene& scene, std::function<bool()> launchDone) {
  GameObject* canvas = scene.CreateObject("LoaderCanvas");
  canvas->AddComponent<plk::Canvas>();
  plk::RectTransform::Of(UiBuilder::Panel("Backdrop", canvas, {0, 0}, {0, 0}, kBackdrop)->gameObject()).Stretch();

  GameObject* cover = UiBuilder::Element("GameCoverLoader", canvas, {0, 150}, {1000, 1000});
  GameCoverLoader* c = cover->AddComponent<GameCoverLoader>();
  c->startBall = UiBuilder::Panel("Ball", cover, {0, 0}, {44, 44}, kFill, 22);
  c->startBall->raycastTarget = false;
  c->splitBalls.push_back(&c->startBall->gameObject());
  c->splitSpaceCount = 1;

  GameObject* bar = &UiBuilder::Panel("ProgressBar", canvas, {0, -560}, {kBarWidth, 24}, kTrack, 12)->gameObject();
  LoadProgress* progress = canvas->AddComponent<LoadProgress>();
  progress->fill = &UiBuilder::Panel("Fill", bar, {-kBarWidth / 2, 0}, {0, 24}, kFill, 12)->gameObject();
  UiBuilder::Label("Loading", canvas, {0, -480}, {800, 90}, "LOADING...", 56, {1, 1, 1, 1});
  progress->label = UiBuilder::Label("Percent", canvas, {0, -630}, {400, 80}, "0%", 40, {1, 1, 1, 0.8f});

  LoadScreen* screen = canvas->AddComponent<LoadScreen>();
  progress->screen = screen;
  screen->onLoaded = [c] { c->EndMe(); };
  screen->beginLoad = [&scene, canvas, launchDone] {
    auto wake = std::make_shared<std::function<void()>>();
    return plk::SceneLoad::Begin(scene, GameSteps(scene, launchDone, wake), [canvas, wake] {
      // The loader scene goes and the game scene takes over.
      plk::Scene::Destroy(canvas);
      if (*wake) (*wake)();
    });
  };
  return screen;
}
