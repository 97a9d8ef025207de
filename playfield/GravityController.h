#pragma once
#include "platform/Component.h"

// Carried by some stage objects; it has no behaviour.
class GravityController : public plk::Component {};
