#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/audio/Music.h"

// Picks the music: the menu loop while a screen between or around the levels shows (or no stage
// is built), the boss loop on a boss stage, the play loop on any other. The mixer crossfades.
class MusicDirector : public plk::Component {
 public:
  std::vector<plk::Handle<plk::GameObject>> menus;  // screens that take the menu loop while shown

  static plk::audio::MusicId Pick(bool menuShown, bool stageBuilt, bool boss);
  void Update() override;
};
