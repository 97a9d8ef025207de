#pragma once
#include "platform/Component.h"

// The background behind the stages; its colours follow the stage in play.
class BkgdManager : public plk::Component {};
