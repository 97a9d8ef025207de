#include "playfield/Key.h"

#include <cassert>

#include "common/CoreApi.h"
#include "common/CoreTuning.h"
#include "common/FBRef.h"
#include "common/SaveData.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/render/ParticleEmitter.h"

bool Key::ShouldShow() {
  assert(pd::saveData && "the save record is loaded before a stage is built");
  const FBRef& tuning = CoreTuning::Get();
  const SaveData& save = *pd::saveData;
  bool due = (gv::keyFrequencyLoc >= tuning.key_frequency || gv::forceKey) && save.currentLevel != 0;
  // An earlier key shown in the level stands in for the frequency test, but neither it nor
  // forceKey gets past -1 or a full store of 3 keys.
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
    // Each refusal brings the next key closer, until the count reaches key_frequency.
    gv::keyFrequencyLoc += 1;
  }
}

void Key::Update() {
  plk::GameObject& o = gameObject();
  const float turn = o.localEulerAngles().z + static_cast<float>(rotateSpd);
  o.SetLocalEulerAngles({kTiltX, 0, turn});
  // The key turns about its z, which lies along the slope; seen from the camera square to the
  // board that would show its edge and swing it through the board. Its look undoes that and turns
  // the same angle about the board's normal instead, so the player always sees a whole key.
  if (look) {
    const plk::Quat undo = o.localRotation().Conjugate();
    look->SetLocalRotation(undo * plk::Quat::Euler(0, -turn, 0));
    look->SetLocalPosition(undo * plk::Vec3{0, lookLift, 0});
  }
}

void Key::TriggerCollected() {
  if (isCollected) return;
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
  isCollected = true;
  gv::keyInLevel = -1;
  if (gv::core) gv::core->AddKey();
  if (collectedPoof) collectedPoof->Play();
  if (twinkle) twinkle->Stop();
  Sparkle();
  plk::Tween::Scale(&gameObject(), {0, 0, 0}, 0.5);
  rotateSpd = 10;
}

void Key::Sparkle() {
  // Beside the key, not under it: the key shrinks to nothing while the sparks fly.
  plk::GameObject& self = gameObject();
  plk::Scene* scene = plk::Scene::Current();
  if (!scene) return;
  plk::GameObject* o = scene->CreateObject("KeySparkle", self.parent());
  o->SetPosition(self.position());
  plk::gfx::ParticleSettings s = plk::gfx::ParticleSystem::Sparks();
  s.burst = 30;
  s.speedMax = 2.8f;
  s.colors = {{1, 0.86f, 0.3f, 1}, {1, 0.97f, 0.7f, 1}, {1, 0.72f, 0.15f, 1}};
  auto* sparks = o->AddComponent<plk::ParticleEmitter>(s);
  sparks->destroyWhenDone = true;
  sparks->Play();
  plk::Sfx::Play(plk::audio::SoundId::Sparkle, 0.6f);
}
