#pragma once
#include <functional>
#include <memory>

#include "platform/AppRunner.h"

namespace plk {

// The desktop window backend: an SDL window (or SDL's offscreen driver with EGL when there is no
// display), pointer and key events into Input, the scene and canvas drawn through the RenderSystem.
// Install once at start-up: SetPresenterFactory(WindowPresenter::Factory()).
class WindowPresenter {
 public:
  static PresenterFactory Factory();
  // Called on Escape or the Android-style back key (the game closes its top popup).
  static std::function<void()>& BackHook();
};

}  // namespace plk
