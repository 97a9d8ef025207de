#include "platform/DemoScene.h"

#include "platform/Harness.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace plk {

namespace {

class Spinner : public Component {
 public:
  float degreesPerSecond = 90;
  void Update() override {
    Vec3 e = gameObject().localEulerAngles();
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
  GameObject* spinner = scene.CreateObject("Spinner");
  spinner->AddComponent<Spinner>();
  GameObject* pulser = scene.CreateObject("Pulser");
  Tween::Scale(pulser, {1.3f, 1.3f, 1.3f}, 0.5, {.ease = Ease::InOutQuad, .pingPong = -1});
  TickCounter* counter = scene.CreateObject("Counter")->AddComponent<TickCounter>();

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
