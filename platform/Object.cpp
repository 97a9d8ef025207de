/*
 * Gives each live Object a slot in one process-wide table, so an id can be checked without
 * touching the object it names. The constructor takes a freed slot or appends one, the destructor
 * empties it and frees the index, and Resolve compares generations.
 */
#include "platform/Object.h"

#include <cassert>
#include <vector>

namespace plk {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};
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
    t.slots.push_back({});
  }
  Slot& s = t.slots[index];
  s.object = this;
  // The count moves on both construction and destruction: the first object in a slot gets 1, its
  // destructor leaves 2, and the next object gets 3.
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

Object* Object::Resolve(ObjectId id) {
  Table& t = Objects();
  if (id.generation == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Objects().live; }
size_t Object::PeakCount() { return Objects().slots.size() - 1; }

}  // namespace plk
