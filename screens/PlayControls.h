#pragma once

// What the popups that block play switch off while they are shown and give back on closing:
// the steering touch layer, the start screen and the progress meter, all through the controller.
namespace PlayControls {
void Touch(bool on);
void StartScreen(bool on);
void Meter(bool on);
// Open: touch, start screen and meter off. Close: all three back.
void Block(bool blocked);
bool RewardAvailable();
}  // namespace PlayControls
