/*
 * Works out each frame which track the game's state calls for and asks the mixer for it only when
 * it differs from the current one.
 */
#include "playfield/MusicDirector.h"

#include "common/CoreApi.h"
#include "common/gv.h"
#include "platform/audio/Sfx.h"
#include "playfield/World.h"

plk::audio::MusicId MusicDirector::Pick(bool menuShown, bool stageBuilt, bool boss) {
  using plk::audio::MusicId;
  // A shown menu wins even over a boss stage.
  if (menuShown || !stageBuilt) return MusicId::Menu;
  return boss ? MusicId::Boss : MusicId::Play;
}

void MusicDirector::Update() {
  bool menuShown = false;
  // Handles to destroyed screens yield null and are passed over.
  for (const plk::Handle<plk::GameObject>& m : menus)
    if (const plk::GameObject* o = m.Get(); o && o->activeInHierarchy()) menuShown = true;
  const World* world = gv::core ? gv::core->world.Get() : nullptr;
  const plk::audio::MusicId want = Pick(menuShown, world != nullptr, world && world->isBoss);
  if (want != plk::Sfx::music()) plk::Sfx::SetMusic(want);
}
