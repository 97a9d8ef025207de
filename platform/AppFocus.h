#pragma once

namespace plk {

class Scene;

// The application's focus as the game sees it: the window has it and no full-screen ad covers
// the game. Every focus event goes through here, whoever reports it (the window, a scenario's
// `focus` command, an ad taking or giving back the screen), so that the scene hears each change
// once: a window event while an ad covers the game is held back, and an ad closing while the
// window is away gives the focus back only when the window does.
class AppFocus {
 public:
  // The window's focus event. Passed on as it comes (a scenario may send the same one twice),
  // unless an ad covers the game.
  static void Window(Scene& scene, bool focused);
  // A full-screen ad opens (true) or closes (false).
  static void Cover(Scene& scene, bool covered);
  static bool windowFocused() { return windowFocused_; }
  static bool covered() { return covered_; }
  // Lets go of a held pointer: its release would otherwise go to whatever took the focus.
  static void ReleasePointer();
  // Without telling the scene: for a fresh process state.
  static void Reset() { windowFocused_ = true, covered_ = false; }

 private:
  static inline bool windowFocused_ = true;
  static inline bool covered_ = false;
};

}  // namespace plk
