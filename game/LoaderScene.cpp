#include "game/LoaderScene.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameScene.h"
#include "common/UiBuilder.h"
#include "common/Util.h"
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
#include "platform/ui/UICornersGradient.h"
#include "playfield/StageLoader.h"
#include "screens/GameCoverLoader.h"
#include "screens/LoadScreen.h"
#include "common/ScreenKit.h"

using plk::GameObject;

namespace K = ScreenKit;

namespace {
// The launch screen's look: the night-sky gradient of the screens, the game's name as a gold logo,
// the cover's balls in their four colours and a gold pill bar.
constexpr plk::Color kSkyTop{0.24f, 0.16f, 0.55f, 1};
constexpr plk::Color kSkyBottom{0.05f, 0.06f, 0.16f, 1};
constexpr plk::Color kTrack{0.03f, 0.04f, 0.12f, 0.55f};
constexpr plk::Color kShine{1, 1, 1, 0.3f};
constexpr float kLogoSize = 170;  // the praise word's size
constexpr float kBallSize = 100;
constexpr float kBarWidth = 640;
constexpr float kBarHeight = 56;
constexpr float kFillHeight = kBarHeight - 12;  // inside the track's rim
constexpr float kLip = 8;                       // the gold lip below the fill's face, as on the buttons

// The bar under the cover follows the load; the fill is a gold pill, round from the start.
class LoadProgress : public plk::Component {
 public:
  LoadScreen* screen = nullptr;
  GameObject* lip = nullptr;
  GameObject* face = nullptr;
  GameObject* shine = nullptr;
  plk::Text* label = nullptr;
  void Update() override {
    const float p = screen && screen->ao ? screen->ao->progress() / plk::SceneLoad::kLoadedMark : 0;
    const float width = kFillHeight + (kBarWidth - 12 - kFillHeight) * std::min(p, 1.0f);
    const float x = (width - (kBarWidth - 12)) * 0.5f;  // the fill grows from the bar's left end
    const float faceHeight = kFillHeight - kLip;
    auto place = [x](GameObject* o, float y, float w, float h) {
      plk::RectTransform::Of(*o).Place({0.5f, 0.5f}, {x, y}, {w, h});
    };
    place(lip, 0, width, kFillHeight);
    place(face, kLip * 0.5f, width, faceHeight);
    place(shine, kLip * 0.5f + faceHeight * 0.22f, std::max(width - faceHeight, 0.0f), faceHeight * 0.16f);
    if (label) label->text = std::to_string(static_cast<int>(std::min(p, 1.0f) * 100 + 0.5f)) + "%";
  }
};

// Tints the cover's balls in its four colours by their place in its list, so a split's copies
// each take the next colour; the splits themselves stay the cover's own.
class CoverColours : public plk::Component {
 public:
  GameCoverLoader* cover = nullptr;
  void LateUpdate() override {
    if (!cover || cover->colors.empty()) return;
    for (; tinted_ < cover->splitBalls.size(); ++tinted_)
      if (plk::Image* image = cover->splitBalls[tinted_]->GetComponent<plk::Image>()) {
        image->color = Util::GetColor(cover->colors[tinted_ % cover->colors.size()], 1);
        // A glint up and to the left, as on the game's balls.
        const float d = kBallSize * 0.3f;
        plk::Image* glint = UiBuilder::Panel("Glint", cover->splitBalls[tinted_], {-d * 0.66f, d * 0.66f},
                                             {d, d}, kShine, d / 2);
        glint->raycastTarget = false;
      }
  }

 private:
  size_t tinted_ = 0;
};

// The game's name as a chunky gold logo: the word drawn a little to each side of its place (a
// heavier stroke than the face has), its ink outline behind all of them and a soft shadow below.
void Logo(GameObject* canvas, plk::Vec2 at) {
  const float offsets[] = {-5, 0, 5};
  plk::Text* shadow =
      K::Title("LogoShadow", canvas, {at.x, at.y - 20}, "PLINKRA", kLogoSize, {0, 0, 0, 0.3f});
  shadow->outlineColor = {0, 0, 0, 0.3f};
  for (float dx : offsets) K::Title("LogoOutline", canvas, {at.x + dx, at.y}, "PLINKRA", kLogoSize, K::kInk);
  for (float dx : offsets) {
    plk::Text* face = K::Title("Logo", canvas, {at.x + dx, at.y}, "PLINKRA", kLogoSize, K::kGold);
    face->outlineWidth = 0;
  }
}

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
  plk::Image* sky = UiBuilder::Panel("Backdrop", canvas, {0, 0}, {0, 0}, {1, 1, 1, 1});
  plk::RectTransform::Of(sky->gameObject()).Stretch();
  plk::UICornersGradient* g = sky->gameObject().AddComponent<plk::UICornersGradient>();
  g->m_topLeftColor = g->m_topRightColor = kSkyTop;
  g->m_bottomLeftColor = g->m_bottomRightColor = kSkyBottom;

  Logo(canvas, {0, 600});

  K::StarBurst(canvas, {0, 80}, 380);
  GameObject* cover = UiBuilder::Element("GameCoverLoader", canvas, {0, 80}, {1000, 1000});
  GameCoverLoader* c = cover->AddComponent<GameCoverLoader>();
  c->startBall = UiBuilder::Panel("Ball", cover, {0, 0}, {kBallSize, kBallSize}, {1, 1, 1, 1}, kBallSize / 2);
  c->startBall->raycastTarget = false;
  c->splitBalls.push_back(&c->startBall->gameObject());
  c->splitSpaceCount = 1;
  cover->AddComponent<CoverColours>()->cover = c;

  K::Title("Loading", canvas, {0, -470}, "LOADING...", K::kBodySize);
  GameObject* bar =
      &UiBuilder::Panel("ProgressBar", canvas, {0, -560}, {kBarWidth, kBarHeight}, kTrack, kBarHeight / 2)
           ->gameObject();
  LoadProgress* progress = canvas->AddComponent<LoadProgress>();
  auto part = [bar](const char* name, plk::Color color, float height) {
    plk::Image* image = UiBuilder::Panel(name, bar, {0, 0}, {0, height}, color, height / 2);
    image->raycastTarget = false;
    return &image->gameObject();
  };
  progress->lip = part("Lip", K::kGoldDark, kFillHeight);
  progress->face = part("Fill", K::kGold, kFillHeight - kLip);
  progress->shine = part("Shine", kShine, (kFillHeight - kLip) * 0.16f);
  progress->label = K::Title("Percent", canvas, {0, -650}, "0%", K::kSmallSize);
  progress->Update();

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
