/*
 * Gives each Object a numbered slot in one shared table and changes that slot's generation at
 * construction and destruction, so an old id stops resolving even after its slot is reused.
 */
#include "platform/Object.h"

#include <cassert>
#include <vector>

namespace plk {
namespace {
using Slot = Object::Slot;
struct Table {
  std::vector<Slot> slots{1};  // slot 0 is never used
  std::vector<uint32_t> free;
  size_t live = 0;
};
Table& Objects() {
  static Table t;
  return t;
}
}  // namespace

Object::Object() {
  Table& t = Objects();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    // Growth may move the array, so the copies Resolve reads are refreshed here; reusing a slot
    // moves nothing.
    t.slots.push_back({});
    slots_ = t.slots.data();
    slotCount_ = static_cast<uint32_t>(t.slots.size());
  }
  Slot& s = t.slots[index];
  s.object = this;
  // Generations run 1 live, 2 freed, 3 reused; 0 is skipped on overflow.
  if (++s.generation == 0) s.generation = 1;
  id_ = {index, s.generation};
  ++t.live;
}

Object::~Object() {
  Table& t = Objects();
  Slot& s = t.slots[id_.index];
  assert(s.object == this && "an object's slot was taken over while it lived");
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  t.free.push_back(id_.index);
  --t.live;
}

size_t Object::LiveCount() { return Objects().live; }
size_t Object::PeakCount() { return Objects().slots.size() - 1; }

}  // namespace plk
