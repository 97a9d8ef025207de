#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/ui/BackStack.h"

// The debug level picker: one button per stage and per boss, built on the first opening.
// Works only while the controller's debug switch is on.
class DebugMenu : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  bool firstOpen = true;

  // The "DebugLvlBtn" resource the picker builds its buttons from.
  static void RegisterResources();
  // The picker's frame on `menu`: the dim, the headings and the two buttons under the grid.
  static void BuildFrame(plk::GameObject* menu);

  void Open();
  void Close();
  void LoadLevel(int32_t id, bool isBoss);
  // Every skin owned; saved with the next save.
  void UnlockAllBalls();

  // Grid of the buttons, in canvas units from the picker's centre.
  static constexpr float kStartX = -459;
  static constexpr float kStartY = 769;
  static constexpr float kStep = 130;
  static constexpr int kPerRow = 8;
  static constexpr float kBossGap = 260;  // between the stage rows and the boss row
  static constexpr float kButtonScale = 0.6f;

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
  void BuildButtons();
};
