#pragma once
#include <cstdint>

#include "platform/Component.h"

// Marks a popup's full-screen dim layer: while one shows, the screen under it is not the top
// screen and keeps its hints to itself. Every instance is known from construction to destruction.
class PopupBackdrop : public plk::Component {
 public:
  PopupBackdrop();
  ~PopupBackdrop() override;

  // A backdrop of the current scene is active in the hierarchy.
  static bool AnyShown();
  // One of them covers the stage: the stage's world texts (gate labels, "+1"s) do not show through.
  static bool AnyCoveringShown();

  // Off for a light dim that shows the stage's pieces on purpose (the bowl and its value).
  bool coversStage = true;
  // Counts every time a backdrop is shown: a change means a popup opened since it was read.
  static uint64_t shownSerial() { return shownSerial_; }
  void OnEnable() override { ++shownSerial_; }

 private:
  static inline uint64_t shownSerial_ = 0;
};
