/*
 * Keeps the pointer's latest state and a queue of its events side by side. State changes as soon
 * as a call arrives, while events wait until TakeEvents. The two per-frame flags stay set until
 * EndFrame clears them.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <cassert>

namespace plk {

void Input::Push(Event e) {
  if (queue_.size() >= kMaxQueuedEvents) {
    auto move = std::find_if(queue_.begin(), queue_.end(),
                             [](const Event& q) { return q.kind == Event::Kind::Move; });
    // The caller has already updated held_ and the position, so only the queued event is lost
    // here.
    if (move == queue_.end()) return;  // a flood of presses: keep the oldest, drop the newest
    queue_.erase(move);
  }
  queue_.push_back(e);
}

void Input::PointerDown(float x, float y) {
  position_ = {x, y};
  if (held_) {  // a second finger or a missed release: treat as a move of the held pointer
    Push({Event::Kind::Move, position_});
    return;
  }
  held_ = true;
  pressedThisFrame_ = true;
  Push({Event::Kind::Down, position_});
}

void Input::PointerMove(float x, float y) {
  position_ = {x, y};
  Push({Event::Kind::Move, position_});
}

void Input::PointerUp(float x, float y) {
  position_ = {x, y};
  // A release without a press still moves the position but sets no flag and queues nothing.
  if (!held_) return;
  held_ = false;
  releasedThisFrame_ = true;
  Push({Event::Kind::Up, position_});
}

void Input::SetScreenSize(int widthPx, int heightPx) {
  assert(widthPx > 0 && heightPx > 0 && "screen size must be positive");
  width_ = widthPx;
  height_ = heightPx;
}

std::vector<Input::Event> Input::TakeEvents() {
  std::vector<Event> out;
  // Swapping empties queue_, so events pushed later form the next batch.
  out.swap(queue_);
  return out;
}

void Input::EndFrame() {
  pressedThisFrame_ = false;
  releasedThisFrame_ = false;
}

void Input::Reset() {
  position_ = {};
  held_ = pressedThisFrame_ = releasedThisFrame_ = false;
  width_ = 1080;
  height_ = 1920;
  queue_.clear();
}

}  // namespace plk
