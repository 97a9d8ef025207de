/*
 * Tests loading and saving of the player's record with real files in a temporary folder. A typical
 * test writes a file, whole, old, damaged or cut, calls Load, and then compares three things: the
 * record in pd::saveData, the log, and the names left in the folder. DataManager, the record and
 * the log are global, so the fixture resets the manager and the log and points the manager at its
 * own folder before a test loads anything.
 */
#include "common/DataManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <fstream>
#include <random>

#include "common/SaveDataCodec.h"
#include "common/pd.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/Nrbf.h"

namespace {

namespace fs = std::filesystem;
using plk::FileIO;
using plk::Nrbf;

class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run side by side out of each other's
    // folders.
    folder_ = fs::temp_directory_path() / ("plk_save_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    DataManager::Reset();
    DataManager::SetDataFolder(folder_.string());
    plk::Log::Reset();
    plk::Log::SetEcho(false);
  }
  void TearDown() override {
    DataManager::Reset();
    plk::Log::SetEcho(true);
    fs::remove_all(folder_);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order; sorting makes the names comparable with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A plain write: no flush to disk, so the many files of a test stay cheap.
  void WriteFile(const std::vector<uint8_t>& bytes) {
    std::ofstream out(DataManager::FilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // ASSERT macros return from the function they stand in, so this helper has to be void, and a
    // failure here ends the helper but not the calling test.
    ASSERT_TRUE(out.good());
  }
  // A stream written by an older record: only the members given.
  void WriteOldFile(std::vector<Nrbf::Member> members) {
    // The assembly name and version differ from the current ones on purpose: an old file has to
    // load in spite of them.
    WriteFile(Nrbf::Write({"SaveData", "Older, Version=0.9.0.0, Culture=neutral, PublicKeyToken=null", members}));
  }
  fs::path folder_;
};

TEST_F(DataManagerTest, FirstStartMakesDefaultsAndWritesNothingUntilSaved) {
  // Counts how often Load calls the consent gate: once for one load, even with no file present.
  int gates = 0;
  DataManager::SetConsentGate([&] { ++gates; });
  DataManager::Load();
  ASSERT_TRUE(pd::saveData);
  EXPECT_EQ(*pd::saveData, SaveData());
  EXPECT_EQ(gates, 1);
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(DataManager::FilePath(), (folder_ / "coresaverRawFinal3.gd").string());

  pd::saveData->gold = 10;
  pd::save();
  pd::saveData->gold = 20;
  pd::save();
  EXPECT_EQ(Files(), std::vector<std::string>{"coresaverRawFinal3.gd"});
  EXPECT_EQ(DataManager::Stats().attempted, 2);
  EXPECT_EQ(DataManager::Stats().written, 2);

  // Dropping the record forces the second Load to take the 20 from the file.
  pd::saveData.reset();
  DataManager::Load();
  EXPECT_EQ(pd::saveData->gold, 20);
  EXPECT_TRUE(plk::Log::History().empty());
}

TEST_F(DataManagerTest, OldFileWithoutSkinListsIsMigratedByProgression) {
  struct Case {
    int32_t ballLoc;
    std::vector<int32_t> basic, fancy, key;
    int32_t active;
  };
  // Up to 9, skins count as owned up to and including ballLoc. Beyond that the progression leaves
  // id order: 17 gives five fancy and three key skins, while id 17 itself, the last fancy one,
  // stays locked. 40 lies past the catalogue and gives five of each. The equipped skin follows
  // ballLoc only as far as 9.
  const Case cases[] = {
      {0, {1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {1, {1, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {9, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 9},
      {11, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 9},
      {12, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 9},
      {17, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0, 0}, 9},
      {40, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 0, 0, 0}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ballLoc " + std::to_string(c.ballLoc));
    // The stream has no skin lists, and that is what sets off the migration. The unknown member
    // must be skipped without a warning, as the empty log at the end shows.
    WriteOldFile({{"gold", Nrbf::MemberType::Int64, int64_t{900}},
                  {"keys", Nrbf::MemberType::Int32, int32_t{2}},
                  {"ballLoc", Nrbf::MemberType::Int32, c.ballLoc},
                  {"retired", Nrbf::MemberType::Int32, int32_t{7}}});  // a member the record no longer has
    DataManager::Load();
    const SaveData& d = *pd::saveData;
    EXPECT_EQ(d.basicBalls->ToVector(), c.basic);
    EXPECT_EQ(d.fancyBalls->ToVector(), c.fancy);
    EXPECT_EQ(d.keyBalls->ToVector(), c.key);
    EXPECT_EQ(d.rewardBalls->ToVector(), std::vector<int32_t>(9, 0));
    EXPECT_EQ(d.fancyBallsEXPMax->ToVector(), (std::vector<int32_t>{2, 3, 1, 4, 6, 2, 3, 5, 3}));
    EXPECT_EQ(d.activeBallType, c.active);
    // Gold and keys start again at zero after this migration, although the file held 900 and 2.
    EXPECT_EQ(d.gold, 0);
    EXPECT_EQ(d.keys, 0);
    // Decoding applies no construction defaults.
    EXPECT_EQ(d.ballValue, 0);
    EXPECT_FALSE(d.activeLanguage);
    EXPECT_FALSE(d.audioEnabled);
  }
  EXPECT_TRUE(plk::Log::History().empty());
}

TEST_F(DataManagerTest, FileWithSkinListsButNoRewardListOnlyGainsThatList) {
  SaveData stored;
  stored.gold = 321, stored.keys = 2, stored.activeBallType = 4;
  stored.basicBalls->Set(4, 1);
  // Only this list is absent. The other skin lists are there, so the progression rules must not
  // run: gold, keys and the equipped skin stay as stored.
  stored.rewardBalls.reset();
  WriteFile(SaveDataCodec::Encode(stored));
  DataManager::Load();
  SaveData expected = stored;
  expected.rewardBalls = SaveData::NineFlags();
  EXPECT_EQ(*pd::saveData, expected);
}

// A record that decodes but has a skin list of another length, or a null in a string list, is
// mended and everything else kept: gold, level, skins and the remove-ads purchase survive.
TEST_F(DataManagerTest, DecodableRecordWithBadListsIsRepairedNotRefused) {
  // Values that differ from a first start, so that a repair can be told from a fresh record.
  SaveData stored;
  stored.gold = 4321, stored.currentLevel = 17, stored.removedAds = true;
  stored.basicBalls->Set(3, 1);
  stored.levelSequence = plk::List<std::string>{"World1a", "World2b", "World3c"};
  SaveData expected = stored;
  struct Case {
    const char* label;
    std::function<void(Nrbf::Record&)> damage;
    std::function<void(SaveData&)> mended;
    const char* warning;
  };
  // Returns a reference, so a case damages the record in place. An unknown name throws, and a
  // renamed member then fails the test instead of leaving the record undamaged.
  auto member = [](Nrbf::Record& r, const char* name) -> Nrbf::Value& {
    for (Nrbf::Member& m : r.members)
      if (m.name == name) return m.value;
    throw std::runtime_error(name);
  };
  // In a stored list the size is separate from the items, so setting size alone shortens it. With
  // size 0 the basic list loses skin 3 and gets back only the default first skin, hence the Set(3,
  // 0). In the other skin cases the repaired list equals the stored one.
  const Case cases[] = {
      {"a skin list cut short is padded with a first start's entries",
       [&](Nrbf::Record& r) { std::get<Nrbf::Int32List>(member(r, "fancyBallsEXPMax")).size = 4; },
       [](SaveData&) {}, "list fancyBallsEXPMax had 4 entries, made 9"},
      {"an empty skin list gets the first skin back",
       [&](Nrbf::Record& r) { std::get<Nrbf::Int32List>(member(r, "basicBalls")).size = 0; },
       [](SaveData& d) { d.basicBalls->Set(3, 0); }, "list basicBalls had 0 entries, made 9"},
      {"a skin list too long is cut to nine",
       [&](Nrbf::Record& r) {
         auto& l = std::get<Nrbf::Int32List>(member(r, "keyBalls"));
         l.items.resize(16, 1);
         // 16 slots with 12 in use: the size, not the number of slots, is what the warning
         // reports, and the entries past the ninth are dropped.
         l.size = 12;
       },
       [](SaveData&) {}, "list keyBalls had 12 entries, made 9"},
      {"a null in a string list is dropped",
       [&](Nrbf::Record& r) { std::get<Nrbf::StringList>(member(r, "levelSequence")).items[1].reset(); },
       [](SaveData& d) { d.levelSequence = plk::List<std::string>{"World1a", "World3c"}; },
       "list levelSequence held 1 null entries, dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Damage is done to a record built anew for each case, before it becomes bytes, so the file is
    // a well-formed stream with bad contents.
    Nrbf::Record record = SaveDataCodec::ToRecord(stored);
    c.damage(record);
    WriteFile(Nrbf::Write(record));
    plk::Log::Reset();
    DataManager::Load();
    SaveData want = expected;
    c.mended(want);
    ASSERT_TRUE(pd::saveData);
    EXPECT_EQ(pd::saveData->gold, 4321);
    EXPECT_EQ(pd::saveData->currentLevel, 17);
    EXPECT_TRUE(pd::saveData->removedAds);
    EXPECT_EQ(pd::saveData->basicBalls->ToVector(), want.basicBalls->ToVector());
    EXPECT_EQ(pd::saveData->fancyBallsEXPMax->ToVector(), want.fancyBallsEXPMax->ToVector());
    EXPECT_EQ(pd::saveData->keyBalls->ToVector(), want.keyBalls->ToVector());
    EXPECT_EQ(pd::saveData->levelSequence->ToVector(), want.levelSequence->ToVector());
    // The warning has to name the list and the old and new count, or how many nulls were dropped.
    EXPECT_TRUE(plk::Log::Contains(c.warning));
    EXPECT_EQ(Files(), std::vector<std::string>{"coresaverRawFinal3.gd"}) << "nothing moved aside";
  }
}

// Whatever prefix of a good file is left, the game starts fresh and the damaged file is kept.
TEST_F(DataManagerTest, FileCutAtAnyLengthStartsFreshAndKeepsTheFileAside) {
  SaveData stored;
  stored.gold = 77;
  stored.levelSequence = plk::List<std::string>{"World1a", "World1b"};
  const std::vector<uint8_t> good = SaveDataCodec::Encode(stored);
  // Length 0 is the empty file; the full length is left out because that file is good.
  for (size_t length = 0; length < good.size(); ++length) {
    SCOPED_TRACE("cut at " + std::to_string(length));
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(length));
    WriteFile(cut);
    plk::Log::Reset();
    DataManager::Load();
    // ASSERT stops at the first failing length, where EXPECT would report it again for hundreds
    // more.
    ASSERT_EQ(*pd::saveData, SaveData());
    ASSERT_EQ(plk::Log::History().size(), 1u);
    ASSERT_TRUE(plk::Log::Contains("kept as coresaverRawFinal3.gd.unreadable-"));
    std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    ASSERT_EQ(files[0].rfind("coresaverRawFinal3.gd.unreadable-", 0), 0u);
    // The file set aside must hold the very bytes that were refused, so nothing of the player's
    // data is lost.
    ASSERT_EQ(*FileIO::ReadBytes((folder_ / files[0]).string()), cut);
    // Removed so that the next round again finds exactly one file.
    fs::remove(folder_ / files[0]);
  }
}

TEST_F(DataManagerTest, UnwritableFolderLogsOncePerSaveAndPlayGoesOn) {
  DataManager::Load();
  std::string blocker = (folder_ / "file").string();
  ASSERT_TRUE(FileIO::WriteAtomic(blocker, std::string("x")));
  DataManager::SetDataFolder(blocker + "/data");  // a folder below a regular file cannot exist
  pd::save();
  pd::save();
  // An attempt is counted even when nothing reaches the disk; the gap between the two counters is
  // the number of failed saves.
  EXPECT_EQ(DataManager::Stats().attempted, 2);
  EXPECT_EQ(DataManager::Stats().written, 0);
  EXPECT_EQ(plk::Log::History().size(), 2u);
  EXPECT_TRUE(plk::Log::Contains("could not be written"));
}

// A process killed at any moment of a save loop leaves the last complete save or the one before.
TEST_F(DataManagerTest, KillDuringSavesNeverLeavesAnUnreadableFile) {
  // The seed fixes the waits, 2 to 32 ms, but where a kill lands in the save loop still depends on
  // the machine, so several rounds are played.
  std::mt19937 random(1234);
  int checked = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must never return into the test framework, or it would run TearDown and delete the
    // folder the parent is about to read; it leaves through _exit or the kill.
    if (child == 0) {
      DataManager::Load();
      for (int32_t i = 1; i < 100000; ++i) {
        pd::saveData->rawLevel = i;
        pd::saveData->levelSequence = plk::List<std::string>{};
        // The list's length is tied to rawLevel, so a file mixing two saves gives itself away:
        // level 123 must come with 23 names.
        for (int32_t k = 0; k < i % 50; ++k) pd::saveData->levelSequence->Add("World" + std::to_string(k));
        pd::save();
      }
      ::_exit(0);
    }
    ::usleep(2000 + random() % 30000);
    ::kill(child, SIGKILL);
    // Waiting for the child to be gone makes sure that nothing is still writing when the file is
    // read.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!FileIO::Exists(DataManager::FilePath())) continue;  // killed before the first save finished
    std::string error;
    auto bytes = FileIO::ReadBytes(DataManager::FilePath());
    ASSERT_TRUE(bytes);
    // Decoded directly, not through Load, which would set a bad file aside and hide the failure
    // behind a fresh record.
    auto decoded = SaveDataCodec::Decode(*bytes, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->levelSequence->Count(), decoded->rawLevel % 50);
    ++checked;
  }
  // Rounds killed before a first save prove nothing, so more than half of the 12 must have had a
  // file to check.
  EXPECT_GT(checked, 6);
  // Temporaries of writes cut short are cleared by the next start.
  DataManager::Load();
  EXPECT_EQ(Files(), std::vector<std::string>{"coresaverRawFinal3.gd"});
}

}  // namespace
