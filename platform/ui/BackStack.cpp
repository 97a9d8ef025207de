#include "platform/ui/BackStack.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"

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
  const Item& top = gItems.back();
  if (top.hasDecline && (!top.decline || !top.decline->activeInHierarchy())) return false;
  std::function<void()> close = std::move(gItems.back().close);
  gItems.pop_back();  // first, so a close that pops itself or opens the next popup finds it gone
  if (close) close();
  return true;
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
