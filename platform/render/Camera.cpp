#include "platform/render/Camera.h"

#include <functional>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace plk {

namespace {
// The camera marked main that the last look found: the sound's pan and the frame ask for it
// many times a frame, and a look walks the whole scene.
Handle<Camera> gMain;
Scene* gMainScene = nullptr;

bool StillMain(Camera* c, Scene* scene) {
  if (!c || !c->isMain || scene != gMainScene || !c->isActiveAndEnabled()) return false;
  const GameObject* root = &c->gameObject();
  while (root->parent()) root = root->parent();
  if (root->destroyPending()) return false;
  for (const auto& r : scene->roots())
    if (r.get() == root) return true;
  return false;
}
}  // namespace

Camera* Camera::main() {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  // With more than one camera marked main, the one found first stays main while it lasts.
  if (Camera* c = gMain.Get(); StillMain(c, scene)) return c;
  Camera* first = nullptr;
  std::vector<Camera*> found;
  for (auto& root : scene->roots()) {
    if (root->destroyPending()) continue;
    found.clear();
    root->GetComponentsInChildren<Camera>(found);
    for (Camera* c : found) {
      if (!c->enabled()) continue;
      if (c->isMain) {
        gMain = c;
        gMainScene = scene;
        return c;
      }
      if (!first) first = c;
    }
  }
  return first;
}

gfx::Camera Camera::ToGfx() const {
  gfx::Camera c;
  c.position = gameObject().position();
  c.rotation = gameObject().rotation();
  c.fovY = fieldOfView;
  c.shiftY = lensShiftY;
  c.nearClip = nearClipPlane;
  c.farClip = farClipPlane;
  c.background = backgroundColor;
  return c;
}

bool Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize, Vec2& out) const {
  Vec2 v;
  if (!ToGfx().WorldToViewport(world, screenSize.x / screenSize.y, v)) return false;
  // Viewport and screen count y from opposite edges: v.y = 0.25 on a 960-pixel-high screen gives
  // 720. ScreenPointToRay makes the same flip.
  out = {v.x * screenSize.x, (1 - v.y) * screenSize.y};
  return true;
}

void Camera::ScreenPointToRay(Vec2 screen, Vec2 screenSize, Vec3& origin, Vec3& direction) const {
  ToGfx().ViewportRay({screen.x / screenSize.x, 1 - screen.y / screenSize.y}, screenSize.x / screenSize.y, origin,
                      direction);
}

}  // namespace plk
