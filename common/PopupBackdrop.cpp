/*
 * Keeps a list of all backdrop instances and scans it to answer whether one is showing in the
 * current scene.
 */
#include "common/PopupBackdrop.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {
// The live instances, a dozen at most: one per popup.
std::vector<PopupBackdrop*>& Live() {
  static std::vector<PopupBackdrop*> live;
  return live;
}
}  // namespace

PopupBackdrop::PopupBackdrop() { Live().push_back(this); }

PopupBackdrop::~PopupBackdrop() {
  std::vector<PopupBackdrop*>& live = Live();
  // remove shifts the other entries forward and erase cuts the tail, so the list holds no pointer
  // to a destroyed instance.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

namespace {
bool AnyShownWhere(bool coveringOnly) {
  const plk::Scene* scene = plk::Scene::Current();
  for (const PopupBackdrop* b : Live()) {
    if (coveringOnly && !b->coversStage) continue;
    // An instance belonging to another scene does not count, even while active.
    if (b->isActiveAndEnabled() && b->gameObject().scene() == scene) return true;
  }
  return false;
}
}  // namespace

bool PopupBackdrop::AnyShown() { return AnyShownWhere(false); }

bool PopupBackdrop::AnyCoveringShown() { return AnyShownWhere(true); }
