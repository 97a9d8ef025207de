#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "playfield/Ball.h"
#include "playfield/Doubler.h"
#include "playfield/GoalTrigger.h"
#include "playfield/World.h"
#include "tests/game/GameFixture.h"

// The game started past its consent popup on stages built in code: a World with a funnel, a
// dish, a goal and a x3 gate, and no geometry, with gravity off so that balls stay where they
// are put until a test scores, copies or loses them.
class PlayTest : public GameTest {
 protected:
  static constexpr const char* kNormalPaths[] = {"World0a", "World0b", "World0c", "World1a",
                                                 "World1b", "World1c", "World9c"};

  static plk::GameObject* CodeStage(plk::GameObject* parent, bool boss) {
    plk::Scene* scene = plk::Scene::Current();
    plk::GameObject* root = scene->CreateObject("CodeStage", parent);
    root->SetActive(false);
    root->SetPosition({0.5f, -1.5f, -4});  // where a boss stays: nothing moves it
    root->SetEulerAngles({-25.11f, 0, 0});
    World* w = root->AddComponent<World>();
    w->isBoss = boss;
    w->ballStartZ2 = 0.6f;
    w->LevelFunnel = scene->CreateObject("Funnel", root);
    w->CompleteDish = scene->CreateObject("Dish", root);
    w->CompleteDish->SetActive(false);
    scene->CreateObject("Goal", root)->AddComponent<GoalTrigger>();
    plk::GameObject* gate = scene->CreateObject("Gate3", root);
    gate->SetLocalPosition({0.2f, 0, 0.3f});
    gate->AddComponent<Doubler>()->doubleAmt = 3;
    return root;
  }

  void StartPlaying(bool bossAtStart = false, bool alwaysReset = false) {
    Start();
    for (const char* p : kNormalPaths)
      plk::Resources::Register(p, [bossAtStart, alwaysReset](plk::GameObject* parent) {
        plk::GameObject* o = CodeStage(parent, bossAtStart);
        o->GetComponent<World>()->isAlwaysReset = alwaysReset;
        return o;
      });
    plk::Resources::Register("Boss0", [](plk::GameObject* parent) { return CodeStage(parent, true); });
    plk::PhysicsSystem::Of(scene_.get())->SetGravity({0, 0, 0});
    core_->gdprManager->PlayBtn();
    Run(0.1);
    core_->StartScreenClosed();
  }

  World* Stage() const { return core_->world.Get(); }
  plk::GameObject* Piece(const char* name) const { return Stage()->gameObject().FindChild(name); }
  Ball* BallAt(size_t i) const { return i < core_->balls.size() ? core_->balls[i].Get() : nullptr; }
  void Score(Ball* b) { b->OnTriggerEnter(*Piece("Goal")); }
  void Lose(Ball* b) {
    b->gameObject().SetLocalPosition({0, -25, 0});
    Run(1.0 / 60);
  }
  // Frames until the last scheduled call of a chain has run, in whole frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Run(1.0 / 60);
  }
  int EventsWith(const std::string& piece) const { return Count(Services::sdk().analytics.Events(), piece); }
};
