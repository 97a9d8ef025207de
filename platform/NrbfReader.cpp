/*
 * Parses a binary object stream back into a Record, in two passes. ReadRecords walks the bytes
 * once and files libraries, class layouts and objects under their ids, leaving references as plain
 * numbers because the object they name may come later. Resolve then starts from the root id,
 * follows the references and copies the values out. Each step returns false on failure, which
 * stops the run, and the first error text recorded is the one reported. Lengths and counts are
 * checked before they drive an allocation.
 */
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/Nrbf.h"
#include "platform/NrbfCodes.h"

namespace plk {

using namespace nrbf_codes;

namespace {

// What a class member may hold in the accepted shape; the list's own `_items` is an array slot.
enum class Slot : uint8_t { Boolean, Int32, Int64, String, Int32List, StringList, Int32Array, StringArray };

// Tells the root kind of class from the two list classes, so later code need not compare type
// names again.
enum class Shape : uint8_t { User, Int32List, StringList };

// The member names and slots run in parallel, and an object's cells follow the same order.
// libraryId is set for User classes alone.
struct ClassLayout {
  Shape shape;
  std::string name;
  int32_t libraryId = 0;
  std::vector<std::string> names;
  std::vector<Slot> slots;
};

// One member value or array entry: a null, a reference to an object id, or a primitive.
struct Cell {
  enum Kind : uint8_t { Null, Ref, Prim } kind = Null;
  // Holds the object id for a Ref and the number itself for a Prim, with booleans stored as 0 or
  // 1.
  int64_t value = 0;
};

// One record of the stream. The kind decides which of the fields below is filled; the others stay
// empty.
struct Object {
  enum Kind : uint8_t { String, Class, Int32Array, StringArray } kind;
  std::string text;              // String
  const ClassLayout* layout{};   // Class
  std::vector<Cell> cells;       // Class members or StringArray entries
  std::vector<int32_t> ints;     // Int32Array
};

// Decodes each character in full, since checking the bit patterns alone would let overlong forms
// and surrogates through.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte must lie inside the string. A three-byte lead at index 5 of 7
    // bytes needs index 7, so it fails.
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Refuses values that fit a shorter form, the surrogate range, and anything above 10FFFF. E0
    // 80 80 decodes to 0, which is under 800, and is refused.
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// Prefix and suffix of the generic list's type name, whatever core-library version wrote it.
bool IsListType(const std::string& name, std::string_view element) {
  std::string prefix = "System.Collections.Generic.List`1[[" + std::string(element) + ", mscorlib,";
  // The length test leaves at least one character between prefix and suffix, so the two matches
  // can't overlap.
  return name.size() > prefix.size() + 2 && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - 2, 2, "]]") == 0;
}

// Reads one stream from the caller's buffer, which it does not copy. pos_ never passes n_, as each
// advance follows a check against Left.
class StreamReader {
 public:
  StreamReader(const uint8_t* data, size_t size) : p_(data), n_(size) {}

  Nrbf::ReadResult Run() {
    Nrbf::ReadResult result;
    int32_t rootId = 0;
    // Order matters: the header supplies the root id, and resolving needs all records read.
    if (!ReadHeader(rootId) || !ReadRecords() || !Resolve(rootId, result)) {
      result.record.reset();
      result.error = error_;
    }
    return result;
  }

 private:
  bool Fail(const std::string& why) {
    // Keeps the first message, so a caller may call Fail again with a more general text without
    // hiding the cause.
    if (error_.empty()) error_ = why + " at byte " + std::to_string(at_);
    return false;
  }
  size_t Left() const { return n_ - pos_; }
  bool Need(size_t bytes, const char* what) {
    // Comparing with the bytes left, instead of adding to pos_, avoids overflow for a huge
    // request.
    if (bytes <= Left()) return true;
    at_ = pos_;
    return Fail(std::string("stream ends inside ") + what);
  }
  bool U8(uint8_t& v, const char* what) {
    if (!Need(1, what)) return false;
    v = p_[pos_++];
    return true;
  }
  // Little-endian, two's complement.
  template <class T>
  bool Int(T& v, const char* what) {
    if (!Need(sizeof(T), what)) return false;
    uint64_t u = 0;
    // Each byte is widened before the shift, as shifting an int by 32 or more would be undefined
    // for the eight-byte case.
    for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<uint64_t>(p_[pos_ + i]) << (8 * i);
    pos_ += sizeof(T);
    v = static_cast<T>(u);
    return true;
  }
  bool I32(int32_t& v, const char* what) { return Int(v, what); }
  bool I64(int64_t& v, const char* what) { return Int(v, what); }
  bool Str(std::string& s, const char* what) {
    at_ = pos_;
    uint32_t length = 0;
    for (int group = 0;; ++group) {
      uint8_t b;
      if (!U8(b, what)) return false;
      // Four groups give 28 bits, so the fifth may add only three more, for a limit of 2^31 - 1.
      // The test also refuses a fifth byte with its continuation bit set, which ends the loop.
      if (group == 4 && b > 0x07) return Fail(std::string("bad length of ") + what);
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * group);
      if (!(b & 0x80)) break;
    }
    // Checked before the copy, so a false length can't cause a large allocation.
    if (length > Left()) return Fail(std::string("length of ") + what + " runs past the end");
    s.assign(reinterpret_cast<const char*>(p_ + pos_), length);
    pos_ += length;
    if (!ValidUtf8(s)) return Fail(std::string(what) + " is not valid UTF-8");
    return true;
  }
  // Reads a count and requires it to lie in 0 to max, so callers can cast it to size_t without a
  // negative value turning huge.
  bool Count(int32_t& v, int32_t max, const char* what) {
    at_ = pos_;
    if (!I32(v, what)) return false;
    if (v < 0 || v > max) return Fail(std::string(what) + " " + std::to_string(v) + " is out of range");
    return true;
  }

  bool ReadHeader(int32_t& rootId) {
    at_ = 0;
    uint8_t type;
    int32_t headerId, major, minor;
    // The size test comes first because an empty buffer has no byte to look at.
    if (n_ == 0 || p_[0] != kHeader) return Fail("not a binary object stream (no header)");
    if (!U8(type, "the header")) return false;
    // The second number is read to move past it but is not checked.
    if (!I32(rootId, "the header") || !I32(headerId, "the header") || !I32(major, "the header") ||
        !I32(minor, "the header"))
      return false;
    if (major != 1 || minor != 0) return Fail("unsupported stream version");
    if (rootId <= 0) return Fail("bad root object id");
    return true;
  }

  // Runs until the end record, which must be the last byte. Strings have no case here, as they are
  // accepted only inside a member or array entry.
  bool ReadRecords() {
    for (;;) {
      at_ = pos_;
      uint8_t type;
      if (!U8(type, "a record")) return false;
      bool ok;
      switch (type) {
        case kBinaryLibrary: ok = ReadLibrary(); break;
        case kClassWithMembersAndTypes: ok = ReadClass(true); break;
        case kSystemClassWithMembersAndTypes: ok = ReadClass(false); break;
        case kClassWithId: ok = ReadClassWithId(); break;
        case kArraySinglePrimitive: ok = ReadPrimitiveArray(); break;
        case kArraySingleString: ok = ReadStringArray(); break;
        case kMessageEnd:
          if (pos_ != n_) return Fail("bytes after the end of the stream");
          return true;
        default: return Fail("unsupported record type " + std::to_string(type));
      }
      if (!ok) return false;
    }
  }

  // Reads an id for a new library or object. Both kinds share one number range, so both tables are
  // searched. The caller stores the entry itself once its content has been read.
  bool NewId(int32_t& id, const char* what) {
    at_ = pos_;
    if (!I32(id, what)) return false;
    if (id <= 0) return Fail(std::string("bad id of ") + what);
    if (objects_.count(id) || libraries_.count(id)) return Fail("id " + std::to_string(id) + " used twice");
    if (objects_.size() + libraries_.size() >= static_cast<size_t>(Nrbf::kMaxObjects))
      return Fail("too many objects in the stream");
    return true;
  }

  bool ReadLibrary() {
    int32_t id;
    std::string name;
    if (!NewId(id, "a library") || !Str(name, "a library name")) return false;
    libraries_.emplace(id, std::move(name));
    return true;
  }

  // Reads a class record that brings its own layout, then the values of its first object. A user
  // class names a library after its member types; a system class has none and must match a list
  // layout.
  bool ReadClass(bool user) {
    int32_t id, members;
    auto layout = std::make_unique<ClassLayout>();
    if (!NewId(id, "a class") || !Str(layout->name, "a class name") ||
        !Count(members, Nrbf::kMaxMembers, "member count"))
      return false;
    // Each member takes at least one byte, so a count above the bytes left can't be genuine.
    if (static_cast<size_t>(members) > Left()) return Fail("member count runs past the end");
    // Charged before the resize, since a string object in memory is larger than the byte or so a
    // short name takes in the stream.
    if (!Spend(static_cast<size_t>(members) * sizeof(std::string))) return false;
    layout->names.resize(static_cast<size_t>(members));
    for (size_t i = 0; i < layout->names.size(); ++i) {
      std::string& name = layout->names[i];
      if (!Str(name, "a member name")) return false;
      // Comparing each pair is affordable because kMaxMembers caps it at 32640 comparisons.
      for (size_t k = 0; k < i; ++k) {
        if (layout->names[k] == name) return Fail("member " + name + " declared twice");
      }
    }
    // The stream gives all type bytes first and the details afterwards, so the bytes are held for
    // a second pass.
    std::vector<uint8_t> types(static_cast<size_t>(members));
    for (uint8_t& t : types) {
      if (!U8(t, "member types")) return false;
    }
    for (uint8_t t : types) {
      Slot slot = Slot::Boolean;
      if (!ReadTypeInfo(t, slot)) return false;
      layout->slots.push_back(slot);
    }
    if (user) {
      at_ = pos_;
      // If the read itself fails, its message is already recorded and the one below is dropped.
      if (!I32(layout->libraryId, "a class") || !libraries_.count(layout->libraryId))
        return Fail("class " + layout->name + " names no library read before it");
      layout->shape = Shape::User;
      // Bare arrays are accepted only as a list's _items; ResolveMember has no case for them in
      // the root class.
      for (Slot s : layout->slots) {
        if (s == Slot::Int32Array || s == Slot::StringArray) return Fail("array member in class " + layout->name);
      }
    } else if (!CheckListLayout(*layout)) {
      return false;
    }
    // The layout lives on the heap, so this pointer stays valid when the map takes ownership or
    // rehashes, and objects can keep it.
    const ClassLayout* kept = layout.get();
    layouts_.emplace(id, std::move(layout));
    return ReadObjectValues(id, kept);
  }

  // Turns a type byte, plus whatever detail follows it, into a Slot. The amount read depends on
  // the type, so members must be handled in stream order.
  bool ReadTypeInfo(uint8_t binaryType, Slot& slot) {
    at_ = pos_;
    uint8_t primitive;
    std::string name;
    switch (binaryType) {
      case kPrimitive:
        if (!U8(primitive, "member types")) return false;
        if (primitive == kBoolean) slot = Slot::Boolean;
        else if (primitive == kInt32) slot = Slot::Int32;
        else if (primitive == kInt64) slot = Slot::Int64;
        else return Fail("unsupported primitive type " + std::to_string(primitive));
        return true;
      case kString: slot = Slot::String; return true;
      case kStringArray: slot = Slot::StringArray; return true;
      case kPrimitiveArray:
        if (!U8(primitive, "member types")) return false;
        if (primitive != kInt32) return Fail("unsupported primitive array type " + std::to_string(primitive));
        slot = Slot::Int32Array;
        return true;
      case kSystemClass:
        if (!Str(name, "a member type name")) return false;
        if (IsListType(name, "System.Int32")) slot = Slot::Int32List;
        else if (IsListType(name, "System.String")) slot = Slot::StringList;
        else return Fail("unsupported member type " + name);
        return true;
      default: return Fail("unsupported member type kind " + std::to_string(binaryType));
    }
  }

  // Sets the shape and insists on exactly these three members in this order. ResolveMember depends
  // on it when it takes cells 0, 1 and 2 by index.
  bool CheckListLayout(ClassLayout& layout) {
    Slot items;
    if (IsListType(layout.name, "System.Int32")) layout.shape = Shape::Int32List, items = Slot::Int32Array;
    else if (IsListType(layout.name, "System.String")) layout.shape = Shape::StringList, items = Slot::StringArray;
    else return Fail("unsupported system class " + layout.name);
    const std::vector<std::string> names = {"_items", "_size", "_version"};
    const std::vector<Slot> slots = {items, Slot::Int32, Slot::Int32};
    if (layout.names != names || layout.slots != slots) return Fail("unexpected members of " + layout.name);
    return true;
  }

  // Reads a further list that reuses an earlier layout, named by the id of the object that carried
  // it. User layouts are refused, so a second object of the root's class can't appear this way.
  bool ReadClassWithId() {
    int32_t id, metadataId;
    if (!NewId(id, "an object")) return false;
    at_ = pos_;
    if (!I32(metadataId, "an object")) return false;
    auto it = layouts_.find(metadataId);
    if (it == layouts_.end() || it->second->shape == Shape::User)
      return Fail("object refers to unknown list layout " + std::to_string(metadataId));
    return ReadObjectValues(id, it->second.get());
  }

  // Reads one cell per slot, in layout order. Strings and lists may be null and strings may be
  // inline, while a list's _items array must be a reference.
  bool ReadObjectValues(int32_t id, const ClassLayout* layout) {
    Object object{Object::Class, {}, layout, {}, {}};
    object.cells.resize(layout->slots.size());
    for (size_t i = 0; i < layout->slots.size(); ++i) {
      Cell& cell = object.cells[i];
      at_ = pos_;
      Slot slot = layout->slots[i];
      if (slot == Slot::Boolean) {
        uint8_t b;
        if (!U8(b, "a member value")) return false;
        // Accepting just 0 and 1 means a value that is read can be written back as the same byte.
        if (b > 1) return Fail("boolean member " + layout->names[i] + " is neither 0 nor 1");
        cell = {Cell::Prim, b};
      } else if (slot == Slot::Int32) {
        int32_t v;
        if (!I32(v, "a member value")) return false;
        cell = {Cell::Prim, v};
      } else if (slot == Slot::Int64) {
        if (!I64(cell.value, "a member value")) return false;
        cell.kind = Cell::Prim;
      } else if (!ReadReferenceCell(cell, slot == Slot::String, slot == Slot::String || slot == Slot::Int32List ||
                                                                     slot == Slot::StringList)) {
        return false;
      }
    }
    objects_.emplace(id, std::move(object));
    return true;
  }

  // A member or entry that refers to an object: an inline string (when allowed), a reference
  // or a null (when allowed).
  bool ReadReferenceCell(Cell& cell, bool stringAllowed, bool nullAllowed) {
    at_ = pos_;
    uint8_t type;
    int32_t id;
    if (!U8(type, "a member value")) return false;
    if (type == kObjectNull && nullAllowed) {
      cell = {Cell::Null, 0};
      return true;
    }
    // The id is not looked up yet, because lists and arrays normally follow the record that refers
    // to them. Find checks it later.
    if (type == kMemberReference) {
      if (!I32(id, "a reference")) return false;
      cell = {Cell::Ref, id};
      return true;
    }
    if (type == kBinaryObjectString && stringAllowed) {
      std::string text;
      if (!NewId(id, "a string") || !Str(text, "a string")) return false;
      // An inline string is filed as an object too, so other cells can refer to it, and this cell
      // becomes a reference like any other.
      objects_.emplace(id, Object{Object::String, std::move(text), nullptr, {}, {}});
      cell = {Cell::Ref, id};
      return true;
    }
    return Fail("unexpected record type " + std::to_string(type) + " for a member value");
  }

  bool ArrayLength(int32_t& length) {
    if (!Count(length, Nrbf::kMaxArrayLength, "array length")) return false;
    // Each length is at most 65536, so the 64-bit sum can't overflow. Four arrays of full length
    // reach the total of 262144 exactly, and one more entry fails.
    elements_ += length;
    if (elements_ > Nrbf::kMaxTotalElements) return Fail("too many array entries in the stream");
    return true;
  }

  bool ReadPrimitiveArray() {
    int32_t id, length;
    uint8_t primitive;
    if (!NewId(id, "an array") || !ArrayLength(length) || !U8(primitive, "an array")) return false;
    if (primitive != kInt32) return Fail("unsupported primitive array type " + std::to_string(primitive));
    // Made before the vector is allocated. It also covers all the reads in the loop below, which
    // is why their results are not tested.
    if (!Need(static_cast<size_t>(length) * 4, "an array")) return false;
    Object object{Object::Int32Array, {}, nullptr, {}, std::vector<int32_t>(static_cast<size_t>(length))};
    for (int32_t& v : object.ints) I32(v, "an array");
    objects_.emplace(id, std::move(object));
    return true;
  }

  bool ReadStringArray() {
    int32_t id, length;
    if (!NewId(id, "an array") || !ArrayLength(length)) return false;
    // The length is not compared with the bytes left, since a run of nulls covers many entries in
    // a few bytes. The limits in ArrayLength bound this allocation instead.
    Object object{Object::StringArray, {}, nullptr, std::vector<Cell>(static_cast<size_t>(length)), {}};
    // The step is left out of the loop header because an entry advances i by one and a run of
    // nulls by its count.
    for (size_t i = 0; i < object.cells.size();) {
      at_ = pos_;
      uint8_t type;
      if (!U8(type, "an array entry")) return false;
      int64_t nulls = 0;
      if (type == kObjectNullMultiple256) {
        uint8_t count;
        if (!U8(count, "a run of nulls")) return false;
        nulls = count;
      } else if (type == kObjectNullMultiple) {
        int32_t count;
        if (!I32(count, "a run of nulls")) return false;
        nulls = count;
      } else if (type == kObjectNull) {
        nulls = 1;
      } else {
        // Steps back onto the type byte, which ReadReferenceCell reads for itself. Nulls are
        // switched off there because the cases above have taken them.
        --pos_;
        if (!ReadReferenceCell(object.cells[i], true, false)) return false;
        ++i;
        continue;
      }
      // A run must cover at least one entry and stay inside the array: with 5 entries and 3
      // filled, a run of 3 fails. Refusing zero and negative counts also means the loop moves
      // forward.
      if (nulls < 1 || nulls > static_cast<int64_t>(object.cells.size() - i)) return Fail("bad run of nulls");
      i += static_cast<size_t>(nulls);  // cells start as nulls
    }
    objects_.emplace(id, std::move(object));
    return true;
  }

  // Looks up a reference and checks that it leads to the expected kind, so callers can use the
  // matching fields. The cell must be a Ref; callers deal with nulls beforehand.
  const Object* Find(const Cell& cell, Object::Kind kind, const std::string& what) {
    auto it = objects_.find(static_cast<int32_t>(cell.value));
    if (it == objects_.end() || it->second.kind != kind) {
      Fail(what + " refers to a missing or unexpected object " + std::to_string(cell.value));
      return nullptr;
    }
    return &it->second;
  }

  bool Resolve(int32_t rootId, Nrbf::ReadResult& result) {
    // All bytes are consumed by now, so errors from here on report the end of the stream as their
    // position.
    at_ = n_;
    auto it = objects_.find(rootId);
    if (it == objects_.end() || it->second.kind != Object::Class || it->second.layout->shape != Shape::User)
      return Fail("the root object is not a class");
    const Object& root = it->second;
    Nrbf::Record record;
    record.className = root.layout->name;
    // at() finds the entry because ReadClass refused a user class whose library was not yet known.
    record.libraryName = libraries_.at(root.layout->libraryId);
    for (size_t i = 0; i < root.cells.size(); ++i) {
      // Boolean is a placeholder; ResolveMember sets the real type along with the value.
      Nrbf::Member member{root.layout->names[i], Nrbf::MemberType::Boolean, {}};
      if (!ResolveMember(root.layout->slots[i], root.cells[i], member)) return false;
      record.members.push_back(std::move(member));
    }
    result.record = std::move(record);
    return true;
  }

  // Fills in type and value of one member. The path has a fixed depth, from member to list to
  // array to string, so references that form a loop can't make it run on.
  bool ResolveMember(Slot slot, const Cell& cell, Nrbf::Member& m) {
    switch (slot) {
      case Slot::Boolean: m.type = Nrbf::MemberType::Boolean, m.value = cell.value != 0; return true;
      case Slot::Int32: m.type = Nrbf::MemberType::Int32, m.value = static_cast<int32_t>(cell.value); return true;
      case Slot::Int64: m.type = Nrbf::MemberType::Int64, m.value = cell.value; return true;
      case Slot::String: m.type = Nrbf::MemberType::String; break;
      case Slot::Int32List: m.type = Nrbf::MemberType::Int32List; break;
      case Slot::StringList: m.type = Nrbf::MemberType::StringList; break;
      default: return Fail("unexpected member slot");
    }
    if (cell.kind == Cell::Null) return true;  // value stays monostate
    if (slot == Slot::String) {
      const Object* s = Find(cell, Object::String, "member " + m.name);
      if (!s || !Spend(s->text.size())) return false;
      m.value = s->text;
      return true;
    }
    const Object* list = Find(cell, Object::Class, "member " + m.name);
    if (!list) return false;
    Shape wanted = slot == Slot::Int32List ? Shape::Int32List : Shape::StringList;
    // Both list types are stored as Class objects, so the kind check in Find is not enough to tell
    // them apart.
    if (list->layout->shape != wanted) return Fail("member " + m.name + " holds a list of the wrong type");
    const Cell& items = list->cells[0];
    int32_t size = static_cast<int32_t>(list->cells[1].value);
    int32_t version = static_cast<int32_t>(list->cells[2].value);
    if (items.kind != Cell::Ref) return Fail("list " + m.name + " has no items array");
    const Object* array = Find(items, wanted == Shape::Int32List ? Object::Int32Array : Object::StringArray,
                               "list " + m.name);
    if (!array) return false;
    size_t capacity = wanted == Shape::Int32List ? array->ints.size() : array->cells.size();
    // The negative test must come first, as the cast would turn -1 into a huge number. A size
    // equal to the capacity is a full list.
    if (size < 0 || static_cast<size_t>(size) > capacity) return Fail("list " + m.name + " has a bad size");
    // Charged by capacity before any copy, because two members may refer to the same list and each
    // gets its own copy.
    if (!Spend(capacity * sizeof(Cell))) return false;
    if (wanted == Shape::Int32List) {
      m.value = Nrbf::Int32List{array->ints, size, version};
      return true;
    }
    Nrbf::StringList strings{{}, size, version};
    strings.items.reserve(capacity);
    for (const Cell& entry : array->cells) {
      if (entry.kind == Cell::Null) {
        // Adds an empty optional, so null entries keep their place and the array keeps its full
        // length.
        strings.items.emplace_back();
        continue;
      }
      const Object* s = Find(entry, Object::String, "list " + m.name);
      // A string used by many entries is charged each time, which stops a short stream from
      // growing into a very large result.
      if (!s || !Spend(s->text.size())) return false;
      strings.items.emplace_back(s->text);
    }
    m.value = std::move(strings);
    return true;
  }

  // Bounds what the reader builds beyond the bytes themselves: member tables, and shared strings
  // and lists, which are copied out once per use.
  bool Spend(size_t bytes) {
    // The total never goes down, and the first failed charge ends the read. The limit is 8388608
    // bytes.
    resolved_ += bytes;
    return resolved_ <= Nrbf::kMaxResolvedBytes || Fail("the stream's values are too large");
  }

  const uint8_t* p_;
  size_t n_;
  size_t resolved_ = 0;
  size_t pos_ = 0;
  size_t at_ = 0;  // start of the item being read, for the error text
  std::string error_;
  int64_t elements_ = 0;
  std::unordered_map<int32_t, std::string> libraries_;
  std::unordered_map<int32_t, std::unique_ptr<ClassLayout>> layouts_;
  std::unordered_map<int32_t, Object> objects_;
};

}  // namespace

// The buffer is needed only during the call, since the result holds its own copies. Size 0 returns
// an error without touching data.
Nrbf::ReadResult Nrbf::Read(const uint8_t* data, size_t size) {
  return StreamReader(data, size).Run();
}

}  // namespace plk
