#pragma once
#include "platform/Component.h"

// Marks a trigger volume as the goal: a ball that enters it scores (the ball reports it).
class GoalTrigger final : public plk::Component {};
