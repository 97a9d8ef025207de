#pragma once
#include <cstdint>

namespace plk::nrbf_codes {

// Record type bytes of the stream format (only those this codec uses or names in errors).
enum Record : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleString = 17,
};

// How a member's type is described in a class record.
enum BinaryType : uint8_t {
  kPrimitive = 0,
  kString = 1,
  kSystemClass = 3,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

enum Primitive : uint8_t { kBoolean = 1, kInt32 = 8, kInt64 = 9 };

}  // namespace plk::nrbf_codes
