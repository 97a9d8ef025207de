#pragma once
#include "platform/Math.h"

namespace plk {
class GameObject;
}

// The colour of a stage decoration: its text's colour or its renderer's "_Color", whichever
// it has. Lets pieces fade arrows and words without knowing how they are drawn.
void SetTint(plk::GameObject& object, const plk::Color& color);
plk::Color TintOf(const plk::GameObject& object);  // white when it has neither
