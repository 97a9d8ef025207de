#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "playfield/StageDef.h"

namespace plk {
class GameObject;
}
class World;

// What an attacher may use while a stage is built: the stage's World, its named pieces, and
// work to do once every piece exists (a teleporter finding its exit).
struct StageBuildContext {
  World* world = nullptr;
  float tiltX = 0;  // the stage's tilt about x at rest, degrees
  std::map<std::string, plk::GameObject*> named;
  std::vector<std::function<void()>> later;
  // The stage's own colours for the kinds that frame it (walls, pegs, the funnel), given to the
  // pieces left in their kind's colour.
  std::map<PieceKind, plk::Color> palette;
  plk::Color boardRim{0.3f, 0.3f, 0.35f, 1};  // the deep base under the board's face
  plk::Color hazard{0.1f, 0.1f, 0.12f, 1};     // the stripes on moving pieces
  int portalPairs = 0;                         // teleporter pairs coloured so far

  plk::GameObject* Find(const std::string& name) const {
    auto it = named.find(name);
    return it == named.end() ? nullptr : it->second;
  }
};

// Turns a StageDef into a stage scene object: the root with its World, and every piece with its
// mesh, its collider and the components its definition names. The components come from
// attachers registered by name ("Doubler", "StaticMover", ...), so the play-field areas plug in
// their own without the builder knowing them.
class StageBuilder {
 public:
  // `target` is the piece's object; for a funnel or a dish the goal goes on its inner trigger.
  using Attacher = std::function<void(plk::GameObject& target, const PieceDef& def, StageBuildContext& ctx)>;
  static void RegisterAttacher(const std::string& component, Attacher attacher);  // replaces
  static void RegisterAttacherIfMissing(const std::string& component, Attacher attacher);
  static bool HasAttacher(const std::string& component);
  static void ResetAttachers();

  // The stage's root, inactive, as a scene root or under `parent`.
  static plk::GameObject* Build(const StageDef& def, plk::GameObject* parent = nullptr);

  // Every stage file under assets/stages/ as a resource path ("World0a"); the fallback stage
  // stands in for a file that is refused.
  static void RegisterStageResources();
};
