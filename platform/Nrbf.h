#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace plk {

// The published binary object stream format (MS-NRBF), limited to one shape: a root class of
// primitive Boolean/Int32/Int64 members, strings, and generic lists of Int32 or String.
// Writing follows the platform serialiser's record order and object ids exactly; reading accepts
// only that shape, checks every length against the bytes present and returns an error text.
class Nrbf {
 public:
  enum class MemberType : uint8_t { Boolean, Int32, Int64, String, Int32List, StringList };

  // A generic list as stored: the backing array (its length is the capacity), the live count
  // at its front and the modification counter. A null string entry is std::nullopt.
  template <class T>
  struct ListData {
    std::vector<T> items;
    int32_t size = 0;
    int32_t version = 0;
    bool operator==(const ListData&) const = default;
  };
  using Int32List = ListData<int32_t>;
  using StringList = ListData<std::optional<std::string>>;

  // std::monostate is a null string or list.
  using Value = std::variant<std::monostate, bool, int32_t, int64_t, std::string, Int32List, StringList>;

  struct Member {
    std::string name;
    MemberType type;
    Value value;
    bool operator==(const Member&) const = default;
  };

  struct Record {
    std::string className;
    std::string libraryName;  // the full identity of the code library that holds the class
    std::vector<Member> members;
    bool operator==(const Record&) const = default;
  };

  struct ReadResult {
    std::optional<Record> record;  // empty on failure
    std::string error;             // why, with the byte offset, when record is empty
  };

  // The member's value must match its type (or be null for strings and lists).
  static std::vector<uint8_t> Write(const Record& record);
  static ReadResult Read(const uint8_t* data, size_t size);
  static ReadResult Read(const std::vector<uint8_t>& bytes) { return Read(bytes.data(), bytes.size()); }

  static const char* kInt32ListType;
  static const char* kStringListType;

  // Capacity limits of the reader; a stream beyond them is rejected.
  static constexpr int32_t kMaxArrayLength = 1 << 16;       // entries in one list's backing array
  static constexpr int64_t kMaxTotalElements = 1 << 18;     // entries over all arrays of a stream
  static constexpr int32_t kMaxMembers = 256;               // members of one class
  static constexpr int32_t kMaxObjects = 1 << 16;           // objects and libraries in one stream
  static constexpr size_t kMaxResolvedBytes = 8u << 20;     // bytes the reader builds from a stream
};

}  // namespace plk
