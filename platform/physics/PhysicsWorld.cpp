/*
 * Builds a world on the engine the caller picks, and supplies the default engine and printable
 * engine names.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsBackends.h"

namespace plk {

std::unique_ptr<PhysicsWorld> CreatePhysicsWorld(PhysicsBackend backend, const WorldDef& def) {
  // Anything but Bullet becomes ODE, so a new enumerator needs its own branch here and in
  // PhysicsBackendName.
  return backend == PhysicsBackend::Bullet ? CreateBulletWorld(def) : CreateOdeWorld(def);
}

PhysicsBackend DefaultPhysicsBackend() { return PhysicsBackend::Ode; }

const char* PhysicsBackendName(PhysicsBackend backend) {
  return backend == PhysicsBackend::Bullet ? "Bullet" : "ODE";
}

}  // namespace plk
