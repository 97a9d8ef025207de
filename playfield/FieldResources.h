#pragma once

// Registers the run-time objects of the stage pieces ("LockCool") with the resource registry.
// Called once when the game scene is built; registering again replaces the factories.
void RegisterFieldResources();
