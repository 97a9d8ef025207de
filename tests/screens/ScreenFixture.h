#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/SaveDataCodec.h"
#include "platform/FileIO.h"
#include "tests/game/PlayFixture.h"

// The game in play, with the record's skin lists at hand and the save file read back.
class ScreenTest : public PlayTest {
 protected:
  // Sets the flags of a skin list: 1 for owned, from the first entry.
  static void SetFlags(SaveData::IntList& list, std::vector<int32_t> flags) {
    for (size_t i = 0; i < flags.size(); ++i) list->Set(static_cast<int32_t>(i), flags[i]);
  }
  static void OwnAllBut(SaveData::IntList& list, int keepLocked) {
    for (int i = 0; i < list->Count(); ++i) list->Set(i, i == keepLocked ? 0 : 1);
  }
  // The record as the save file holds it now.
  SaveData OnDisk() const {
    std::string error;
    std::optional<std::vector<unsigned char>> bytes = plk::FileIO::ReadBytes(DataManager::FilePath());
    EXPECT_TRUE(bytes.has_value()) << "the save file exists";
    std::optional<SaveData> d = SaveDataCodec::Decode(bytes.value_or(std::vector<unsigned char>{}), error);
    EXPECT_TRUE(d.has_value()) << error;
    return d.value_or(SaveData(SaveData::Blank{}));
  }
  bool Locked() const { return core_->Lock && core_->Lock->activeInHierarchy(); }
};
