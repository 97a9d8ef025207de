/*
 * Keeps one log state for the process, created on first use, and sends the three severity helpers
 * through Write. Each line is stored in memory first, then echoed to stderr if echo is on, then
 * appended to the file if one is open.
 */
#include "platform/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>

namespace plk {
namespace {
struct LogState {
  std::vector<LogLine> history;
  std::ofstream file;
  bool echo = true;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message: return "message";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "message";
}

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // At 4000 lines the oldest 1000 go in one erase, leaving 3000 before the new line is added, so
  // the costly shift of the vector happens once per 1000 writes.
  if (s.history.size() >= kHistoryMax) s.history.erase(s.history.begin(), s.history.begin() + kHistoryMax / 4);
  s.history.push_back({level, std::string(text)});
  if (s.echo) std::cerr << "[" << LogLevelName(level) << "] " << text << "\n";
  if (s.file.is_open()) {
    s.file << "[" << LogLevelName(level) << "] " << text << "\n";
    // Flushing per line hands the text to the system at once, so the last messages survive a crash
    // of the process.
    s.file.flush();
  }
}

void Log::OpenFile(const std::string& path) {
  LogState& s = State();
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::SetEcho(bool toStderr) { State().echo = toStderr; }
const std::vector<LogLine>& Log::History() { return State().history; }

bool Log::Contains(std::string_view fragment) {
  for (const LogLine& l : State().history)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

// Clears the history alone; the echo setting and an open file stay as they are.
void Log::Reset() { State().history.clear(); }

}  // namespace plk
