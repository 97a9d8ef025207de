#pragma once
#include "platform/Component.h"

// A ball in play.
class Ball : public plk::Component {};
