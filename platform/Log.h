#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plk {

enum class LogLevel { Message, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Process-wide log: every line goes to stderr, to the log file once one is opened, and to a
// bounded in-memory history that the harness dump and tests read.
class Log {
 public:
  static void Message(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Appends to this file from now on (the data folder's log); an empty path closes it.
  static void OpenFile(const std::string& path);
  static void SetEcho(bool toStderr);
  static const std::vector<LogLine>& History();
  static bool Contains(std::string_view fragment);
  static void Reset();

  static constexpr size_t kHistoryMax = 4000;  // oldest lines are dropped past this
};

const char* LogLevelName(LogLevel level);

}  // namespace plk
