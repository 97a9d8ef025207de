#pragma once
#include <deque>
#include <fstream>
#include <string>

namespace plk {

// What an analytics-style SDK has sent: one JSON object per line, appended to a file in the data
// folder (so a publisher or a test can read exactly what went out) and kept in memory for the dump.
class EventJournal {
 public:
  explicit EventJournal(std::string fileName) : fileName_(std::move(fileName)) {}

  // Lines go to folder/fileName from now on; an empty folder keeps them in memory only.
  void SetFolder(const std::string& folder);
  void Append(const std::string& jsonLine);
  const std::deque<std::string>& Lines() const { return lines_; }
  const std::string& Path() const { return path_; }
  // Forgets the lines in memory; the file keeps what was written.
  void Reset() { lines_.clear(); }

  static constexpr size_t kMemoryMax = 20000;  // oldest lines leave memory past this; the file keeps all

 private:
  std::string fileName_;
  std::string path_;
  std::ofstream file_;
  bool warned_ = false;
  std::deque<std::string> lines_;
};

}  // namespace plk
