#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/SaveData.h"
#include "platform/Nrbf.h"

// SaveData to and from the bytes of the save file: one binary object stream whose root is a
// "SaveData" class with the record's members in declaration order.
class SaveDataCodec {
 public:
  static std::vector<uint8_t> Encode(const SaveData& data);
  // The record as the stream's value tree: every field by name, in file order (also what a
  // state dump can walk).
  static plk::Nrbf::Record ToRecord(const SaveData& data);

  // Members the stream lacks stay zero, false or absent; members the record no longer has are
  // skipped. Fails (with the reason in error) on anything that is not such a stream. A skin list
  // without kSkinsPerList entries is cut or padded and a null in a string list dropped; each such
  // mend is described in repairs.
  static std::optional<SaveData> Decode(const std::vector<uint8_t>& bytes, std::string& error,
                                        std::vector<std::string>* repairs = nullptr);

  // The code library the record's class is declared in, by its full identity.
  static constexpr const char* kLibraryName = "Plinkra, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr const char* kClassName = "SaveData";
  static constexpr int32_t kSkinsPerList = 9;
};
