// The page ships ODE alone: the game plays on it, and Bullet stays a desktop comparison.
#include "platform/Log.h"
#include "platform/physics/PhysicsBackends.h"

namespace plk {

std::unique_ptr<PhysicsWorld> CreateBulletWorld(const WorldDef& def) {
  Log::Warning("This build has no Bullet; the world runs on ODE");
  return CreateOdeWorld(def);
}

}  // namespace plk
