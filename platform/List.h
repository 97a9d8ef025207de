#pragma once
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace plk {

// A growable list with the storage shape of the platform's generic list: a backing array whose
// length is the capacity, the live count at its front, and a modification counter. The save file
// stores exactly these three, so keeping them lets a saved list come out as that list would.
// Capacity grows 0, 4, then doubles; every change bumps the counter; cleared slots read as T{}.
template <class T>
class List {
 public:
  List() = default;
  // One Add per entry, as a collection initializer does: nine entries give capacity 16, counter 9.
  List(std::initializer_list<T> entries) {
    for (const T& v : entries) Add(v);
  }
  // A copy of a collection: capacity equal to the count, counter 0.
  static List Copy(const std::vector<T>& entries) {
    List list;
    list.items_ = entries;
    list.size_ = static_cast<int32_t>(entries.size());
    return list;
  }
  static List WithCapacity(int32_t capacity) {
    assert(capacity >= 0 && "a list's capacity cannot be negative");
    List list;
    list.items_.resize(static_cast<size_t>(capacity));
    return list;
  }
  // As read back from a file: the whole backing array, the live count and the counter.
  static List FromStorage(std::vector<T> storage, int32_t size, int32_t version) {
    assert(size >= 0 && static_cast<size_t>(size) <= storage.size() && "the live count must fit the storage");
    List list;
    list.items_ = std::move(storage);
    list.size_ = size;
    list.version_ = static_cast<uint32_t>(version);
    return list;
  }

  int32_t Count() const { return size_; }
  bool Empty() const { return size_ == 0; }
  int32_t Capacity() const { return static_cast<int32_t>(items_.size()); }
  int32_t Version() const { return static_cast<int32_t>(version_); }
  const std::vector<T>& Storage() const { return items_; }

  const T& operator[](int32_t i) const {
    assert(i >= 0 && i < size_ && "list index out of range");
    return items_[static_cast<size_t>(i)];
  }
  void Set(int32_t i, T value) {
    assert(i >= 0 && i < size_ && "list index out of range");
    items_[static_cast<size_t>(i)] = std::move(value);
    ++version_;
  }
  void Add(T value) {
    if (static_cast<size_t>(size_) == items_.size()) Grow(size_ + 1);
    items_[static_cast<size_t>(size_++)] = std::move(value);
    ++version_;
  }
  void Insert(int32_t i, T value) {
    assert(i >= 0 && i <= size_ && "list insert position out of range");
    if (static_cast<size_t>(size_) == items_.size()) Grow(size_ + 1);
    std::move_backward(items_.begin() + i, items_.begin() + size_, items_.begin() + size_ + 1);
    items_[static_cast<size_t>(i)] = std::move(value);
    ++size_;
    ++version_;
  }
  void RemoveAt(int32_t i) {
    assert(i >= 0 && i < size_ && "list index out of range");
    --size_;
    std::move(items_.begin() + i + 1, items_.begin() + size_ + 1, items_.begin() + i);
    items_[static_cast<size_t>(size_)] = T{};
    ++version_;
  }
  bool Remove(const T& value) {
    int32_t i = IndexOf(value);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
  }
  void Clear() {
    std::fill(items_.begin(), items_.begin() + size_, T{});
    size_ = 0;
    ++version_;
  }
  int32_t IndexOf(const T& value) const {
    auto it = std::find(begin(), end(), value);
    return it == end() ? -1 : static_cast<int32_t>(it - begin());
  }
  bool Contains(const T& value) const { return IndexOf(value) >= 0; }

  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }
  std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

  // Equal when the stored shape is equal too: same entries, capacity, count and counter.
  bool operator==(const List& other) const = default;

 private:
  void Grow(int32_t minimum) {
    size_t capacity = items_.empty() ? 4 : items_.size() * 2;
    if (capacity < static_cast<size_t>(minimum)) capacity = static_cast<size_t>(minimum);
    items_.resize(capacity);
  }

  std::vector<T> items_;
  int32_t size_ = 0;
  uint32_t version_ = 0;  // unsigned so it wraps like the platform's counter instead of overflowing
};

}  // namespace plk
