/*
 * Serialises a Record into a binary object stream. StreamWriter emits the header, the library and
 * the root class with its member values, then drains a queue of lists and their backing arrays
 * that were only referred to by id so far. IdCounter hands out those ids as objects are met, so
 * the order of its lookups is part of the output and must not change. ByteWriter turns the values
 * into little-endian bytes.
 */
#include "platform/Nrbf.h"

#include <cassert>
#include <deque>
#include <map>
#include <utility>

#include "platform/NrbfCodes.h"

namespace plk {

using namespace nrbf_codes;

// Written into the stream letter for letter, both as a member's type and as the class name of a
// list record.
const char* Nrbf::kInt32ListType =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
const char* Nrbf::kStringListType =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

namespace {

class ByteWriter {
 public:
  void U8(uint8_t v) { out.push_back(v); }
  void I32(int32_t v) { Raw(static_cast<uint64_t>(static_cast<uint32_t>(v)), 4); }
  void I64(int64_t v) { Raw(static_cast<uint64_t>(v), 8); }
  // Length-prefixed UTF-8: the byte count in 7-bit groups, low group first.
  void Str(const std::string& s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    // The high bit marks that another group follows. A length of 300 goes out as AC 02: the low
    // seven bits, 2C, with the mark, then 300 >> 7 = 2.
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    out.insert(out.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> out;

 private:
  void Raw(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
};

// The serialiser's object numbering: every object met is looked up once per encounter, the
// counter advances on each lookup (even of an object already numbered) except when the same
// object is looked up twice in a row, and a new object takes the counter's value.
class IdCounter {
 public:
  using Key = std::pair<int, const void*>;
  // Looking up A, A, B, A, C returns 1, 1, 2, 1, 4. The second A costs nothing as a repeat, while
  // the later A uses up 3 although it keeps its id 1.
  std::pair<int32_t, bool> Get(Key key) {
    if (key == previous_) return {previousId_, false};
    int32_t candidate = next_++;
    // emplace leaves an existing entry alone, so the candidate is simply lost for an object
    // already numbered.
    auto [it, isNew] = ids_.emplace(key, candidate);
    previous_ = key;
    previousId_ = it->second;
    return {it->second, isNew};
  }

 private:
  std::map<Key, int32_t> ids_;
  // No Tag has the value -1, so the first lookup can't be mistaken for a repeat.
  Key previous_{-1, nullptr};
  int32_t previousId_ = 0;
  int32_t next_ = 1;
};

// Identity tags: a list object, its backing array, a string, and the one empty array that every
// list of capacity 0 shares in the platform's list type.
enum Tag { kRootTag, kLibraryTag, kListTag, kArrayTag, kStringTag, kSharedEmptyInt32Tag, kSharedEmptyStringTag };

// A list or array whose id is already in the stream but whose record is still to be written. The
// pointer leads into the caller's Record, which must stay unmoved until Run ends.
struct Pending {
  bool isArray;
  Nrbf::MemberType type;  // Int32List or StringList
  const void* list;       // the Nrbf::ListData
  int32_t id;
};

// Good for one Run, since the ids, the queue and the output buffer carry over and the buffer is
// moved out at the end.
class StreamWriter {
 public:
  std::vector<uint8_t> Run(const Nrbf::Record& record) {
    // The root is looked up before the library, so they get ids 1 and 2.
    int32_t rootId = ids_.Get({kRootTag, &record}).first;
    w_.U8(kHeader);
    w_.I32(rootId);
    w_.I32(-1);  // no header objects
    w_.I32(1);   // format version 1.0
    w_.I32(0);
    int32_t libraryId = ids_.Get({kLibraryTag, &record.libraryName}).first;
    w_.U8(kBinaryLibrary);
    w_.I32(libraryId);
    w_.Str(record.libraryName);
    WriteRootClass(record, rootId, libraryId);
    // First in, first out: two lists A and B in the root are written as A, B, array of A, array of
    // B, because each list queues its array behind what is already waiting.
    while (!queue_.empty()) {
      Pending next = queue_.front();
      queue_.pop_front();
      if (next.isArray)
        WriteArray(next);
      else
        WriteList(next);
    }
    w_.U8(kMessageEnd);
    return std::move(w_.out);
  }

 private:
  // Names, type bytes, extra type details and values are four separate runs over the members, all
  // in the same order. A reader pairs them up by position.
  void WriteRootClass(const Nrbf::Record& record, int32_t rootId, int32_t libraryId) {
    w_.U8(kClassWithMembersAndTypes);
    w_.I32(rootId);
    w_.Str(record.className);
    w_.I32(static_cast<int32_t>(record.members.size()));
    for (const Nrbf::Member& m : record.members) w_.Str(m.name);
    for (const Nrbf::Member& m : record.members) w_.U8(BinaryTypeOf(m.type));
    for (const Nrbf::Member& m : record.members) WriteTypeInfo(m.type);
    w_.I32(libraryId);
    for (const Nrbf::Member& m : record.members) WriteMemberValue(m);
  }

  static uint8_t BinaryTypeOf(Nrbf::MemberType type) {
    switch (type) {
      case Nrbf::MemberType::String: return kString;
      case Nrbf::MemberType::Int32List:
      case Nrbf::MemberType::StringList: return kSystemClass;
      default: return kPrimitive;
    }
  }

  void WriteTypeInfo(Nrbf::MemberType type) {
    switch (type) {
      case Nrbf::MemberType::Boolean: w_.U8(kBoolean); break;
      case Nrbf::MemberType::Int32: w_.U8(kInt32); break;
      case Nrbf::MemberType::Int64: w_.U8(kInt64); break;
      // The type byte already says everything about a string, so no detail follows.
      case Nrbf::MemberType::String: break;
      case Nrbf::MemberType::Int32List: w_.Str(Nrbf::kInt32ListType); break;
      case Nrbf::MemberType::StringList: w_.Str(Nrbf::kStringListType); break;
    }
  }

  void WriteMemberValue(const Nrbf::Member& m) {
    const Nrbf::Value& v = m.value;
    switch (m.type) {
      case Nrbf::MemberType::Boolean: w_.U8(std::get<bool>(v) ? 1 : 0); return;
      case Nrbf::MemberType::Int32: w_.I32(std::get<int32_t>(v)); return;
      case Nrbf::MemberType::Int64: w_.I64(std::get<int64_t>(v)); return;
      // Primitives are done and have no null form; strings and lists go on to the null check.
      default: break;
    }
    if (std::holds_alternative<std::monostate>(v)) {
      w_.U8(kObjectNull);
      return;
    }
    if (m.type == Nrbf::MemberType::String) {
      WriteString(std::get<std::string>(v));
      return;
    }
    // The address of the list inside the variant serves as its identity for IdCounter.
    const void* list = m.type == Nrbf::MemberType::Int32List ? static_cast<const void*>(&std::get<Nrbf::Int32List>(v))
                                                              : static_cast<const void*>(&std::get<Nrbf::StringList>(v));
    auto [id, isNew] = ids_.Get({kListTag, list});
    // Queued the first time it is met; the member itself holds just a reference to the id.
    if (isNew) queue_.push_back({false, m.type, list, id});
    w_.U8(kMemberReference);
    w_.I32(id);
  }

  // Identity is the string's address, not its text, so equal texts in two places are written twice
  // under separate ids.
  void WriteString(const std::string& s) {
    w_.U8(kBinaryObjectString);
    w_.I32(ids_.Get({kStringTag, &s}).first);
    w_.Str(s);
  }

  void WriteList(const Pending& p) {
    bool ints = p.type == Nrbf::MemberType::Int32List;
    // The first list of each type carries the full layout. Later lists of that type name the first
    // one's id and go straight to their values.
    auto metadata = listMetadata_.find(p.type);
    if (metadata != listMetadata_.end()) {
      w_.U8(kClassWithId);
      w_.I32(p.id);
      w_.I32(metadata->second);
    } else {
      listMetadata_[p.type] = p.id;
      w_.U8(kSystemClassWithMembersAndTypes);
      w_.I32(p.id);
      w_.Str(ints ? Nrbf::kInt32ListType : Nrbf::kStringListType);
      w_.I32(3);
      w_.Str("_items");
      w_.Str("_size");
      w_.Str("_version");
      w_.U8(ints ? kPrimitiveArray : kStringArray);
      w_.U8(kPrimitive);
      w_.U8(kPrimitive);
      // Type details follow in member order. A string array needs none, so only the integer array
      // adds its element type before those of _size and _version.
      if (ints) w_.U8(kInt32);
      w_.U8(kInt32);
      w_.U8(kInt32);
    }
    size_t capacity;
    int32_t size, version;
    if (ints) {
      auto* l = static_cast<const Nrbf::Int32List*>(p.list);
      capacity = l->items.size(), size = l->size, version = l->version;
    } else {
      auto* l = static_cast<const Nrbf::StringList*>(p.list);
      capacity = l->items.size(), size = l->size, version = l->version;
    }
    // A list and its array share one address here and are told apart by the tag. Lists with
    // capacity 0 use a null address instead, so two empty integer lists refer to a single array
    // record, queued once.
    IdCounter::Key arrayKey = capacity > 0 ? IdCounter::Key{kArrayTag, p.list}
                              : IdCounter::Key{ints ? kSharedEmptyInt32Tag : kSharedEmptyStringTag, nullptr};
    auto [arrayId, isNew] = ids_.Get(arrayKey);
    if (isNew) queue_.push_back({true, p.type, p.list, arrayId});
    w_.U8(kMemberReference);
    w_.I32(arrayId);
    // This is the live count, while the array record holds the full capacity, unused entries
    // included.
    w_.I32(size);
    w_.I32(version);
  }

  void WriteArray(const Pending& p) {
    if (p.type == Nrbf::MemberType::Int32List) {
      auto* l = static_cast<const Nrbf::Int32List*>(p.list);
      w_.U8(kArraySinglePrimitive);
      w_.I32(p.id);
      w_.I32(static_cast<int32_t>(l->items.size()));
      w_.U8(kInt32);
      for (int32_t v : l->items) w_.I32(v);
      return;
    }
    auto* l = static_cast<const Nrbf::StringList*>(p.list);
    w_.U8(kArraySingleString);
    w_.I32(p.id);
    w_.I32(static_cast<int32_t>(l->items.size()));
    int32_t nulls = 0;  // a run of nulls is written as one record
    for (const std::optional<std::string>& s : l->items) {
      if (!s) {
        ++nulls;
        continue;
      }
      WriteNulls(nulls);
      nulls = 0;
      WriteString(*s);
    }
    // Writes the run that reaches the end of the array, which the loop has counted but not yet
    // emitted.
    WriteNulls(nulls);
  }

  // Picks the shortest form: one null takes 1 byte, 2 to 255 take 2 bytes with a one-byte count,
  // and 256 or more take 5 bytes.
  void WriteNulls(int32_t count) {
    if (count == 0) return;
    if (count == 1) {
      w_.U8(kObjectNull);
    } else if (count < 256) {
      w_.U8(kObjectNullMultiple256);
      w_.U8(static_cast<uint8_t>(count));
    } else {
      w_.U8(kObjectNullMultiple);
      w_.I32(count);
    }
  }

  ByteWriter w_;
  IdCounter ids_;
  std::deque<Pending> queue_;
  std::map<Nrbf::MemberType, int32_t> listMetadata_;  // list type -> id of the object that carried its layout
};

}  // namespace

std::vector<uint8_t> Nrbf::Write(const Record& record) {
  // The index check works because Value lists its alternatives in MemberType order after
  // monostate: Int32List is type 4 and index 5. Reordering either one breaks it. With asserts
  // compiled out, a mismatch surfaces as an exception from std::get.
  for ([[maybe_unused]] const Member& m : record.members) {
    assert((std::holds_alternative<std::monostate>(m.value) ? m.type >= MemberType::String
                                                             : m.value.index() == static_cast<size_t>(m.type) + 1) &&
           "a member's value must match its declared type; only strings and lists may be null");
  }
  return StreamWriter().Run(record);
}

}  // namespace plk
