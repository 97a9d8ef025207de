#include "platform/ui/BackStack.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace plk {

namespace {

struct Item {
  BackStack::Entry entry;
  bool hasPopup;
  Handle<GameObject> popup, decline;
  bool hasDecline;
  std::function<void()> close;
};

std::vector<Item> gItems;  // bottom first
BackStack::Entry gNext = 1;

void DropClosed() {
  std::erase_if(gItems, [](const Item& i) { return i.hasPopup && (!i.popup || !i.popup->activeInHierarchy()); });
}

// A decline that is a UI button shows when a press would reach it; any other object when active.
bool DeclineShows(const Item& i) {
  if (!i.hasDecline) return true;
  if (!i.decline || !i.decline->activeInHierarchy()) return false;
  Button* button = i.decline->GetComponent<Button>();
  return !button || UiSystem::Reachable(*button);
}

// A whole press, as the pointer gives it: its sound and squash, then the click.
void Press(GameObject* decline) {
  Button* button = decline ? decline->GetComponent<Button>() : nullptr;
  if (!button) return;
  const PointerEvent at{};
  button->OnPointerDown(at);
  button->OnPointerUp(at);
  button->OnPointerClick(at);
}

}  // namespace

BackStack::Entry BackStack::Push(GameObject* popup, GameObject* decline, std::function<void()> close) {
  const Entry e = gNext++;
  gItems.push_back({e, popup != nullptr, popup, decline, decline != nullptr, std::move(close)});
  return e;
}

void BackStack::Pop(Entry entry) {
  std::erase_if(gItems, [entry](const Item& i) { return i.entry == entry; });
}

bool BackStack::Back() {
  DropClosed();
  if (gItems.empty()) return false;
  if (!DeclineShows(gItems.back())) return false;
  std::function<void()> close = std::move(gItems.back().close);
  Handle<GameObject> decline = gItems.back().decline;
  gItems.pop_back();  // first, so a close that pops itself or opens the next popup finds it gone
  if (close) close();
  else Press(decline.Get());
  return true;
}

bool BackStack::Holds(Entry entry) {
  DropClosed();
  return std::any_of(gItems.begin(), gItems.end(), [entry](const Item& i) { return i.entry == entry; });
}

size_t BackStack::Size() {
  DropClosed();
  return gItems.size();
}

void BackStack::Reset() {
  gItems.clear();
  gNext = 1;
}

}  // namespace plk
