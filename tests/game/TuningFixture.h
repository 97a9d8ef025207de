#pragma once
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/SaveData.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "remoteconfig/DVR.h"
#include "common/FBRef.h"

// A fresh install: a new save record, default variables, seeded randomness, saves counted.
class TuningFixture : public ::testing::Test {
 protected:
  TuningFixture() : record(FreshRecord()) {}
  static SaveData& FreshRecord() {
    pd::saveData = std::make_unique<SaveData>();
    return *pd::saveData;
  }

  void SetUp() override {
    plk::Prefs::Reset();
    plk::Log::Reset();
    DVR::Reset();
    gv::Reset();
    gv::links.save = [this] { ++saves; };
    gv::links.randomRange = [this](int32_t lo, int32_t hi) {
      return std::uniform_int_distribution<int32_t>(lo, hi - 1)(random);
    };
    fire.links.setDebugText = [this](const std::string& text) { debugText = text; };
  }
  void TearDown() override {
    gv::Reset();
    DVR::Reset();
    pd::saveData.reset();
  }

  // The controller's service start: a new tuning holder each run.
  void StartServices() {
    fire = FBRef();
    fire.links.setDebugText = [this](const std::string& text) { debugText = text; };
    fire.Setup();
  }

  SaveData& record;  // the live record, pd::saveData
  FBRef fire;
  std::mt19937 random{1234};
  int saves = 0;
  std::string debugText;
};
