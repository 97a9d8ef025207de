/*
 * Lights one arrow, dims the rest and schedules itself again, so the single call from Awake keeps
 * the chase running.
 */
#include "playfield/ForceArrow.h"

#include "common/Util.h"
#include "platform/GameObject.h"
#include "playfield/Tint.h"

void ForceArrow::AnimateArrow() {
  for (size_t i = 0; i < arrows.size(); ++i)
    if (arrows[i]) SetTint(*arrows[i], Util::GetColor("FFFFFF", static_cast<int32_t>(i) == arrowLoc ? 1.0f : kDimAlpha));
  arrowLoc += 1;
  // With three arrows, arrowLoc runs 0, 1, 2, 0.
  if (arrowLoc >= static_cast<int32_t>(arrows.size())) arrowLoc = 0;
  Invoke("AnimateArrow", kStepSeconds, [this] { AnimateArrow(); });
}
