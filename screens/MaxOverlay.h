#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
class Image;
}  // namespace plk

// The overlay of small buttons around play (settings, and in its window sound, vibration, remove
// ads and restore) and the invisible button over the ball-menu button.
class MaxOverlay : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  plk::Image* retryBtn = nullptr;
  plk::Image* homeBtn = nullptr;
  plk::Image* hapticsButton = nullptr;
  plk::Image* noteButton = nullptr;  // the sound icon
  plk::GameObject* removeAdsBtn = nullptr;
  plk::GameObject* restoreBtn = nullptr;
  plk::GameObject* InvisibleBallBtn = nullptr;
  plk::GameObject* settingsContent = nullptr;
  plk::GameObject* settingsWindow = nullptr;
  plk::GameObject* closeBtn = nullptr;  // the settings window's own "close"
  plk::GameObject* languageBtn = nullptr;
  plk::Image* gearBack = nullptr;       // the gear's dark disc
  plk::Image* gearIcon = nullptr;
  bool buttonVis = true;
  std::function<void(bool on)> debugMenuToggle;  // the debug picker opens and closes with the window

  void Open();
  // Hides the whole overlay; its settings window closes too unless the debug picker, which opens
  // with the window, takes the screen.
  void Close(bool closeWindow = true);
  // Shows or hides the settings window, and with it the debug menu.
  void Toggle(bool on);
  // Opens the settings window when it is closed and closes it when it is open.
  void Toggle();
  void UpdateAudio();    // the mute state and the sound icon follow audioEnabled
  void UpdateHaptics();  // the vibration icon follows haptics
  void KillAds();
  // Stacks the settings window's shown rows under its title and fits the card to them, so a row
  // the platform or the player's purchase hides leaves no gap.
  void LayOutSettings();
  void toggleBtns(bool on);

  // The gear steps out of sight while another screen's dim covers it: a ghost of a button that
  // cannot be pressed there.
  void Update() override;
  // A screen or popup that opens closes the settings window.
  void LateUpdate() override;

  static MaxOverlay* Build(plk::GameObject* canvas);

 private:
  plk::BackStack::Entry backEntry_ = 0;  // Escape presses the decline button while this shows
  uint64_t backdropsAtOpen_ = 0;         // PopupBackdrop::shownSerial once the window was open
  struct SettingsRow {
    plk::GameObject* object;
    float pitch;  // canvas units from the centre of the row above (the title's for the first)
  };
  std::vector<SettingsRow> settingsRows_;  // top to bottom
  plk::GameObject* settingsTitle_ = nullptr;
};
