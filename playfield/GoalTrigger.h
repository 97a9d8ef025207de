#pragma once
#include "platform/Component.h"

// Marks a trigger volume as the stage's goal.
class GoalTrigger : public plk::Component {};
