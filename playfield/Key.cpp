#include "playfield/Key.h"

#include <cassert>

#include "game/Core.h"
#include "game/CoreTuning.h"
#include "game/SaveData.h"
#include "game/Util.h"
#include "game/gv.h"
#include "game/pd.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/render/ParticleEmitter.h"
#include "remoteconfig/FBRef.h"

bool Key::ShouldShow() {
  assert(pd::saveData && "the save record is loaded before a stage is built");
  const FBRef& tuning = CoreTuning::Get();
  const SaveData& save = *pd::saveData;
  bool due = (gv::keyFrequencyLoc >= tuning.key_frequency || gv::forceKey) && save.currentLevel != 0;
  return (due || gv::keyInLevel == 1) && gv::keyInLevel != -1 && save.keys < kKeysToOpenChests;
}

void Key::Awake() {
  if (ShouldShow()) {
    gv::keyInLevel = 1;
    gameObject().SetActive(true);
    gv::keyFrequencyLoc = 0;
  } else {
    gv::keyInLevel = -1;
    gameObject().SetActive(false);
    gv::keyFrequencyLoc += 1;
  }
}

void Key::Update() {
  plk::GameObject& o = gameObject();
  o.SetLocalEulerAngles({kTiltX, 0, o.localEulerAngles().z + static_cast<float>(rotateSpd)});
}

void Key::TriggerCollected() {
  if (isCollected) return;
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
  isCollected = true;
  gv::keyInLevel = -1;
  if (gv::core) gv::core->AddKey();
  if (collectedPoof) collectedPoof->Play();
  plk::Tween::Scale(&gameObject(), {0, 0, 0}, 0.5);
  rotateSpd = 10;
}
