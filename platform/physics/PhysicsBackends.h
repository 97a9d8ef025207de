/*
 * Declares factories that return caller-owned worlds behind the common PhysicsWorld interface.
 */
#pragma once
#include <memory>

#include "platform/physics/PhysicsWorld.h"

namespace plk {

std::unique_ptr<PhysicsWorld> CreateOdeWorld(const WorldDef& def);
std::unique_ptr<PhysicsWorld> CreateBulletWorld(const WorldDef& def);

}  // namespace plk
