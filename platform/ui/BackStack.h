#pragma once
#include <cstdint>
#include <functional>

namespace plk {

class GameObject;

// What Escape (or the Back key) closes: the popups open on screen that show a decline button, the
// last opened on top. A screen pushes an entry when it opens such a popup and pops it when the
// popup closes; an entry whose popup is hidden or destroyed is dropped by itself, so a popup
// closed by another path leaves nothing behind.
class BackStack {
 public:
  using Entry = uint64_t;  // 0 is never an entry

  // `popup`: the popup's object (null: the entry lasts until popped). `decline`: its decline
  // button; while a press could not reach it (hidden on its delay, scaled flat, or covered by the
  // input lock or a screen above) Escape leaves the popup open, and the popups under it too. Null:
  // Escape always closes it. `close`: what Escape does; null presses `decline` (its Button's
  // down, up and click, as the player's press gives them), so Escape has the button's own effect.
  static Entry Push(GameObject* popup, GameObject* decline, std::function<void()> close = nullptr);
  // Removes the entry wherever it is; popping it again, or after it was dropped, does nothing.
  static void Pop(Entry entry);
  // The entry is on the stack and its popup still shows.
  static bool Holds(Entry entry);
  // Closes the top popup if its decline button shows: removes its entry, then presses it.
  // False when nothing was closed.
  static bool Back();
  static size_t Size();  // entries whose popup still shows
  static void Reset();
};

}  // namespace plk
