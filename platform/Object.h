#pragma once
#include <cstdint>
#include <string>

namespace plk {

// Every engine object (scene object or component) has a slot in one table; a handle keeps the
// slot index and the generation it saw, so it reads as empty once the object is destroyed.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // The live object behind an id, or null once it is destroyed.
  static Object* Resolve(ObjectId id) {
    if (id.generation == 0 || id.index >= slotCount_) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static size_t LiveCount();
  // The most objects alive at once so far: the size of the table of slots.
  static size_t PeakCount();

  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
  };

 private:
  // The table's slots as Resolve reads them, kept by Object.cpp whenever the table grows.
  static inline const Slot* slots_ = nullptr;
  static inline uint32_t slotCount_ = 0;
  ObjectId id_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}  // NOLINT: implicit on purpose
  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const {
    T* p = Get();
    return p;
  }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return id_ == o.id_; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace plk
