#pragma once
#include <functional>
#include <memory>

#include "platform/AppRunner.h"
#include "platform/gfx/InputEvent.h"

namespace plk {

// The desktop window backend: an SDL window (or SDL's offscreen driver with EGL when there is no
// display), pointer and key events into Input, the scene and canvas drawn through the RenderSystem.
// Install once at start-up: SetPresenterFactory(WindowPresenter::Factory()).
class WindowPresenter {
 public:
  static PresenterFactory Factory();
  // Called on Escape or the Android-style back key instead of BackStack::Back() (which closes
  // the top popup showing a decline button) when set.
  static std::function<void()>& BackHook();
  // One window event into Input and the scene (window pixels, top-left origin, in a drawable of
  // `windowHeight`); false for the window's close.
  static bool Apply(const gfx::InputEvent& e, Scene& scene, int windowHeight);
};

}  // namespace plk
