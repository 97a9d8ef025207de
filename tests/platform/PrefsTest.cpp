/*
 * Tests the key-value store and its text file: exact round trips, when values reach the disk,
 * damaged files and failed writes. SetFile loads the file it is given, so calling it again with
 * the same path discards what is in memory and stands in for a restart. The store and the log are
 * static, so the file tests clear the log before they start and the store when they end. The last
 * test works without a file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace plk {
namespace {

class PrefsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run in parallel out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("plk_prefs_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // Flush does not create missing directories, so this one has to exist beforehand.
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "prefs.txt").string();
    Log::Reset();
  }
  void TearDown() override {
    Prefs::Reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(PrefsFile, ValuesSurviveAFlushAndReloadByteForByte) {
  Prefs::SetFile(path_);
  // The null is added as a char because a plain literal would end the string there. The backslash
  // followed by t must come back as two characters, not as a tab.
  const std::string awkward = std::string("tab\tnew\nline\r\\back\\t") + '\0' + "end";
  Prefs::SetString("DV_S_CHEST_GOLD", "10_25_30");
  Prefs::SetString("odd\tkey\n", awkward);
  Prefs::SetString("empty", "");
  Prefs::SetInt("NBSDK_FIRST_TIME", 1);
  // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
  Prefs::SetInt("negative", -2147483647 - 1);
  ASSERT_TRUE(Prefs::Flush());

  Prefs::SetFile(path_);
  EXPECT_EQ(Prefs::GetString("DV_S_CHEST_GOLD"), "10_25_30");
  EXPECT_EQ(Prefs::GetString("odd\tkey\n"), awkward);
  EXPECT_TRUE(Prefs::HasKey("empty"));
  // A stored empty string counts as a value, so the fallback is not used.
  EXPECT_EQ(Prefs::GetString("empty", "fallback"), "");
  EXPECT_EQ(Prefs::GetInt("NBSDK_FIRST_TIME"), 1);
  EXPECT_EQ(Prefs::GetInt("negative"), -2147483647 - 1);
  // A key read as the other type gives the fallback.
  EXPECT_EQ(Prefs::GetInt("DV_S_CHEST_GOLD", 7), 7);
  EXPECT_EQ(Prefs::GetString("NBSDK_FIRST_TIME", "x"), "x");
  EXPECT_FALSE(Log::Contains("damaged"));
}

TEST_F(PrefsFile, NothingReachesTheFileUntilFlush) {
  Prefs::SetFile(path_);
  Prefs::SetString("a", "1");
  EXPECT_FALSE(FileIO::Exists(path_));
  ASSERT_TRUE(Prefs::Flush());
  // Clears memory alone; the file keeps its entry until the next Flush.
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("a"));
  Prefs::SetFile(path_);  // deleted but not flushed: the file still has it
  EXPECT_TRUE(Prefs::HasKey("a"));
  Prefs::DeleteAll();
  ASSERT_TRUE(Prefs::Flush());
  Prefs::SetFile(path_);
  EXPECT_FALSE(Prefs::HasKey("a"));
}

TEST_F(PrefsFile, ADamagedFileLogsOneLineAndStartsEmpty) {
  Prefs::SetFile(path_);
  Prefs::SetString("DV_I_NEW_BALL_COST", "1200");
  Prefs::SetInt("NBSDK_FIRST_TIME", 1);
  ASSERT_TRUE(Prefs::Flush());
  // A valid file with two entries, from which several of the damaged ones below are cut or
  // extended.
  const std::string good = *FileIO::ReadText(path_);

  struct Case {
    const char* label;
    std::string text;
  };
  // The end line carries the number of entries, 2 in the good file, so claiming 3 is damage.
  // Cutting two characters takes the newline and that digit, leaving an end line without a count.
  const Case cases[] = {
      {"cut before the end line", good.substr(0, good.find("end"))},
      {"cut inside the last line", good.substr(0, good.size() - 2)},
      {"cut in the header", good.substr(0, 5)},
      {"empty file", ""},
      {"binary junk", std::string("\x00\xff\x13\x37", 4)},
      {"wrong count", good.substr(0, good.find("end")) + "end\t3\n"},
      {"unknown tag", std::string("plinkra-prefs 1\nx\ta\tb\nend\t1\n")},
      {"integer out of range", std::string("plinkra-prefs 1\ni\ta\t99999999999\nend\t1\n")},
      {"bad escape", std::string("plinkra-prefs 1\ns\ta\tb\\q\nend\t1\n")},
      {"duplicate key", std::string("plinkra-prefs 1\ns\ta\tb\ns\ta\tc\nend\t2\n")},
      {"lines after the end", good + "s\ta\tb\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(FileIO::WriteAtomic(path_, c.text));
    // Cleared right before loading, so the history below holds only what this load wrote.
    Log::Reset();
    Prefs::SetFile(path_);
    // Neither key may survive, even where its own line is intact: a damaged file is dropped whole,
    // not loaded in part.
    EXPECT_FALSE(Prefs::HasKey("DV_I_NEW_BALL_COST"));
    EXPECT_FALSE(Prefs::HasKey("NBSDK_FIRST_TIME"));
    EXPECT_EQ(Log::History().size(), 1u);
    EXPECT_TRUE(Log::Contains("damaged"));
  }
  // The store is usable again and the next flush replaces the damaged file.
  Prefs::SetString("k", "v");
  ASSERT_TRUE(Prefs::Flush());
  Prefs::SetFile(path_);
  EXPECT_EQ(Prefs::GetString("k"), "v");
}

TEST_F(PrefsFile, AFailedFlushKeepsTheValuesAndTriesAgain) {
  std::string nested = (dir_ / "later" / "prefs.txt").string();
  Prefs::SetFile(nested);
  Prefs::SetString("a", "1");
  // The directory does not exist yet, so the write fails.
  EXPECT_FALSE(Prefs::Flush());
  EXPECT_EQ(Prefs::GetString("a"), "1");
  std::filesystem::create_directories(dir_ / "later");
  // Nothing was set since the failed attempt, so this passes on to disk only if the store still
  // counts the value as unsaved.
  EXPECT_TRUE(Prefs::Flush());
  Prefs::SetFile(nested);
  EXPECT_EQ(Prefs::GetString("a"), "1");
}

TEST(Prefs, MemoryModeNeverTouchesDisk) {
  // Leaves the store without a file, where Flush has nothing to write and still reports success.
  Prefs::Reset();
  Prefs::SetString("a", "1");
  EXPECT_TRUE(Prefs::Flush());
  EXPECT_EQ(Prefs::File(), "");
  EXPECT_EQ(Prefs::GetString("a"), "1");
  Prefs::Reset();
  EXPECT_FALSE(Prefs::HasKey("a"));
}

}  // namespace
}  // namespace plk
