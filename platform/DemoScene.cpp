/*
 * Fills a scene with objects that move by themselves: a component turns one a little each frame, a
 * tween scales another, and a repeating call adds to a counter. The visible meshes hang as
 * children under the moving objects, so they follow the motion. Last, a "demo" dump section is
 * registered that reads three live values, which a harness script can wait for or check.
 */
#include "platform/DemoScene.h"

#include "platform/Harness.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/gfx/Icons.h"
#include "platform/render/DemoStage.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace plk {

namespace {

class Spinner : public Component {
 public:
  float degreesPerSecond = 90;
  void Update() override {
    Vec3 e = gameObject().localEulerAngles();
    // Scaling by the frame time keeps the speed independent of the frame rate: at 90 degrees per
    // second, a 0.02 s frame adds 1.8 degrees.
    gameObject().SetLocalEulerAngles({e.x, e.y + degreesPerSecond * Time::deltaTime(), e.z});
  }
};

class TickCounter : public Component {
 public:
  int ticks = 0;
  void Awake() override { InvokeRepeating("Tick", 1.0, 1.0, [this] { ++ticks; }); }
};

}  // namespace

void BuildDemoScene(Scene& scene) {
  scene.AddHooks(UiSystem::Hooks());
  GameObject* spinner = scene.CreateObject("Spinner");
  spinner->AddComponent<Spinner>();
  GameObject* pulser = scene.CreateObject("Pulser");
  Tween::Scale(pulser, {1.3f, 1.3f, 1.3f}, 0.5, {.ease = Ease::InOutQuad, .pingPong = -1});
  TickCounter* counter = scene.CreateObject("Counter")->AddComponent<TickCounter>();

  // What the window shows: a coin turning with the spinner over the stage, a pulsing bumper.
  spinner->SetPosition({0.36f, 1.0f, 0.2f});
  GameObject* coin = scene.CreateObject("Coin", spinner);
  // The tilt sits on the child, so the spinner's own rotation stays a plain turn about y.
  coin->SetLocalEulerAngles({90, 0, 0});
  coin->SetLocalScale({0.16f, 0.16f, 0.16f});
  coin->AddComponent<MeshRenderer>(gfx::BuiltinMesh::Coin,
                                   std::make_shared<gfx::Material>(gfx::HexColor(0xFFC23A), 0.85f));
  pulser->SetPosition({-0.36f, 1.0f, 0.2f});
  GameObject* bumper = scene.CreateObject("Bumper", pulser);
  // Scales multiply down the hierarchy: with the pulser at 1.3 the bumper measures 0.156.
  bumper->SetLocalScale({0.12f, 0.12f, 0.12f});
  bumper->AddComponent<MeshRenderer>(gfx::BuiltinMesh::Sphere,
                                     std::make_shared<gfx::Material>(gfx::HexColor(0xFF5A8A), 0.7f));
  BuildDemoStage(scene);
  GameObject* canvas = scene.CreateObject("DemoCanvas");
  canvas->AddComponent<Canvas>();
  GameObject* title = scene.CreateObject("Title", canvas);
  title->AddComponent<RectTransform>()->Place({0.5f, 1}, {0, -120}, {900, 140});
  Text* text = title->AddComponent<Text>();
  text->text = "Plinkra";
  text->fontSize = 110;
  text->outlineWidth = 0.1f;
  text->outlineColor = gfx::HexColor(0x5B3CC4);

  // The harness keeps the callback after this function returns, so it holds handles and tests each
  // one, reporting zero for an object that is gone.
  Handle<GameObject> hs(spinner), hp(pulser);
  Handle<TickCounter> hc(counter);
  Harness::AddDumpSection("demo", [hs, hp, hc] {
    Json d = Json::Object();
    d.Set("spinnerY", hs ? hs->localEulerAngles().y : 0.0f);
    d.Set("pulserScale", hp ? hp->localScale().x : 0.0f);
    d.Set("ticks", hc ? hc->ticks : 0);
    return d;
  });
}

}  // namespace plk
