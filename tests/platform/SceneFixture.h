#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/ui/Input.h"

namespace plk {

// A fresh scene on the null platform, with a fixed 60 Hz frame and a clean clock.
class SceneTest : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  void SetUp() override {
    Input::Reset();  // the null platform's screen and pointer, whatever an earlier test left
    Time::Reset();
    Tween::Reset();
    Random::InitState(1);
    Log::SetEcho(false);
    scene_ = std::make_unique<Scene>();
  }
  void TearDown() override {
    scene_.reset();
    Tween::Reset();
    Log::SetEcho(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_->Tick(kDt);
  }
  void Simulate(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5)); }
  Scene& scene() { return *scene_; }

  std::unique_ptr<Scene> scene_;
};

}  // namespace plk
