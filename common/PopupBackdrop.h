#pragma once
#include "platform/Component.h"

// Marks a popup's full-screen dim layer: while one shows, the screen under it is not the top
// screen and keeps its hints to itself. Every instance is known from construction to destruction.
class PopupBackdrop : public plk::Component {
 public:
  PopupBackdrop();
  ~PopupBackdrop() override;

  // A backdrop of the current scene is active in the hierarchy.
  static bool AnyShown();
};
