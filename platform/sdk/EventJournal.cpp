/*
 * Keeps each event line in a bounded memory queue and, while a file is open, appends it there too,
 * so file trouble costs only the disk copy.
 */
#include "platform/sdk/EventJournal.h"

#include "platform/FileIO.h"
#include "platform/Log.h"

namespace plk {

void EventJournal::SetFolder(const std::string& folder) {
  if (file_.is_open()) file_.close();
  path_.clear();
  warned_ = false;
  if (folder.empty()) return;
  FileIO::MakeDirs(folder);
  path_ = FileIO::Join(folder, fileName_);
  file_.open(path_, std::ios::app | std::ios::binary);
  if (!file_) {
    Log::Warning("Event journal: cannot open " + path_ + ", events are kept in memory only");
    warned_ = true;
  }
}

void EventJournal::Append(const std::string& jsonLine) {
  if (lines_.size() >= kMemoryMax) lines_.pop_front();
  lines_.push_back(jsonLine);
  if (!file_.is_open()) return;
  file_ << jsonLine << '\n';
  file_.flush();
  // The stream stays in its error state after a failed write, so later lines reach memory only;
  // warned_ limits this to one message per folder.
  if (!file_ && !warned_) {
    Log::Warning("Event journal: writing " + path_ + " failed, events are kept in memory only");
    warned_ = true;
  }
}

}  // namespace plk
