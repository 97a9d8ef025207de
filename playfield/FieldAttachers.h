#pragma once

// Registers the stage builder's attachers for the mechanisms, lock zones and keys
// ("StaticMover", "ForceMover", "Teleporter", "GoalTrigger", "FlipScaleMesh", "MeshAdder",
// "LockZone", "Key"), each with its looks: wind arrows, the lock and its counter, the key's poof.
void RegisterFieldAttachers();
