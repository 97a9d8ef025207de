#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "../platform/SceneFixture.h"
#include "game/Core.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "playfield/Ball.h"
#include "playfield/Bowl.h"
#include "playfield/World.h"
#include "common/FBRef.h"

// A scene with a dormant controller (its start-up chain never runs) holding one stage, a canvas,
// a fresh save record and a "Sphere" prefab: a ball with a body and a sphere collider that has
// its own physics material. No physics system runs: bodies keep their settings only.
class PlayfieldTest : public plk::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    gv::Reset();
    pd::saveData = std::make_unique<SaveData>();
    gv::tuning = &tuning_;
    plk::GameObject* camera = scene().CreateObject("Main Camera");
    camera->SetActive(false);
    core_ = camera->AddComponent<Core>();
    gv::core = core_;
    world_ = scene().CreateObject("Stage")->AddComponent<World>();
    core_->world = world_;
    canvas_ = scene().CreateObject("Canvas");
    canvas_->AddComponent<plk::Canvas>();
    plk::Resources::Register("Sphere", [](plk::GameObject* parent) {
      plk::GameObject* o = plk::Scene::Current()->CreateObject("Sphere", parent);
      o->AddComponent<Ball>();
      o->AddComponent<plk::Rigidbody>()->SetCollisionDetectionMode(plk::CollisionDetectionMode::Continuous);
      o->AddComponent<plk::SphereCollider>()->SetMaterial(plk::PhysicsMaterial{});
      return o;
    });
  }
  void TearDown() override {
    scene_.reset();
    Bowl::links = {};
    plk::Resources::Reset();
    pd::saveData.reset();
    gv::Reset();
    SceneTest::TearDown();
  }
  // A second stage for the controller's nextWorld.
  World* MakeStage(const char* name) {
    World* w = scene().CreateObject(name)->AddComponent<World>();
    return w;
  }

  FBRef tuning_;  // the defaults; tests change fields in place
  Core* core_ = nullptr;
  World* world_ = nullptr;
  plk::GameObject* canvas_ = nullptr;
};
