/*
 * Remembers which stage or boss the button stands for, then shows its id as the label and paints
 * it red for a boss, blue for a stage.
 */
#include "screens/DebugDot.h"

#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
constexpr plk::Color kBoss{0xe7 / 255.0f, 0x1a / 255.0f, 0x1a / 255.0f, 1};   // "e71a1a"
constexpr plk::Color kStage{0x1a / 255.0f, 0x71 / 255.0f, 0xe7 / 255.0f, 1};  // "1a71e7"
}  // namespace

void DebugDot::SetDot(int32_t id, bool isBoss) {
  savedID = id;
  savedBoss = isBoss;
  if (lvlTxt) lvlTxt->text = std::to_string(id);
  if (dotBkgd) dotBkgd->color = isBoss ? kBoss : kStage;
}
