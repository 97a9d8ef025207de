/*
 * Readies a stage on activation: collects its bodies, gives them continuous collision detection
 * and chooses between funnel and dish.
 */
#include "playfield/World.h"

#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/physics/Rigidbody.h"

void World::Awake() {
  gameObject().SetPlayClock(true);  // a stage put together without the builder too
  rigids.clear();
  gameObject().GetComponentsInChildren<plk::Rigidbody>(rigids, true);
  for (plk::Rigidbody* r : rigids) r->SetCollisionDetectionMode(plk::CollisionDetectionMode::ContinuousDynamic);
  CheckFunnel();
}

void World::CheckFunnel() {
  // Locations count from 0, so 0 and 1 keep the funnel unless the stage is a boss.
  if (gv::levelLocation <= 1 && !isBoss) return;
  if (LevelFunnel) LevelFunnel->SetActive(false);
  if (CompleteDish) CompleteDish->SetActive(true);
}
