#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "game/Core.h"
#include "common/SaveData.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/ui/Input.h"
#include "playfield/World.h"
#include "common/FBRef.h"
#include "screens/StartScreen.h"
#include "tests/platform/SceneFixture.h"

// A scene with a controller (on an inactive object, so its start-up chain stays asleep), one
// stage in the controller's `world` slot, a start screen, default tuning and a fresh save record
// whose saves are counted.
class FieldTest : public plk::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    gv::Reset();
    plk::Input::Reset();
    Util::vibrationIsLocked = false;
    pd::saveData = std::make_unique<SaveData>();
    gv::tuning = &tuning;
    plk::GameObject* holder = scene().CreateObject("Main Camera");
    holder->SetActive(false);
    core = holder->AddComponent<Core>();
    gv::core = core;
    core->mainCamera = holder;
    core->saveData = pd::saveData.get();
    gv::links.save = [this] { ++saves; };
  }
  void TearDown() override {
    gv::Reset();
    pd::saveData.reset();
    SceneTest::TearDown();
  }

  // A stage root with a World, placed in the controller's current slot.
  World* MakeStage() {
    plk::GameObject* stage = scene().CreateObject("World0a");
    World* w = stage->AddComponent<World>();
    core->world = w;
    return w;
  }
  StartScreen* MakeStartScreen(bool shown) {
    plk::GameObject* o = scene().CreateObject("StartScreen");
    core->startScreen = o->AddComponent<StartScreen>();
    o->SetActive(shown);
    return core->startScreen;
  }

  FBRef tuning;
  Core* core = nullptr;
  bool LossCheckPending() const { return core->IsInvoking("LostBall"); }

  int saves = 0;
};
