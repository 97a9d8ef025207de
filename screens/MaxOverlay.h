#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

// The top overlay with the settings, sound and vibration controls. Its buttons and settings
// window are built with the overlay's own screen; start-up only shows, hides and trims it.
class MaxOverlay : public plk::Component {
 public:
  plk::GameObject* removeAdsBtn = nullptr;
  plk::GameObject* restoreBtn = nullptr;
  plk::GameObject* InvisibleBallBtn = nullptr;
  plk::GameObject* settingsWindow = nullptr;
  bool buttonVis = true;
  void Open() { gameObject().SetActive(true); }
  void Close() { gameObject().SetActive(false); }
  // Shows or hides the settings window.
  void Toggle(bool on) {
    if (settingsWindow) settingsWindow->SetActive(on);
  }
  // Opens the settings window when it is closed and closes it when it is open.
  void Toggle() { Toggle(!(settingsWindow && settingsWindow->activeSelf())); }
  void UpdateAudio() {}    // the sound control shows audioEnabled
  void UpdateHaptics() {}  // the vibration control shows haptics
  void KillAds() {
    if (removeAdsBtn) removeAdsBtn->SetActive(false);
  }
};
