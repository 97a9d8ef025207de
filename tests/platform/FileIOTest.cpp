/*
 * Checks atomic writes and failed reads on the real file system, in a scratch directory whose name
 * carries the process id so that test processes do not share it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileIO.h"

namespace plk {

TEST(FileIO, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("plk_fileio_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(FileIO::MakeDirs(dir.string()));
  std::string path = (dir / "a.bin").string();
  // Longer than the second text, so overwriting in place without truncating would leave a tail.
  ASSERT_TRUE(FileIO::WriteAtomic(path, std::string("first version, longer")));
  ASSERT_TRUE(FileIO::WriteAtomic(path, std::string("second")));
  EXPECT_EQ(*FileIO::ReadText(path), "second");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++entries;
  // A leftover temporary would make this 2.
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(FileIO::ReadBytes((dir / "missing").string()).has_value());
  EXPECT_FALSE(FileIO::WriteAtomic((dir / "no/such/dir/x").string(), std::string("x")));
  std::filesystem::remove_all(dir);
}

}  // namespace plk
