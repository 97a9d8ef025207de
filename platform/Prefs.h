#pragma once
#include <cstdint>
#include <string>

namespace plk {

// The engine's preference store: small string and integer values by key, kept in memory and
// written to one file in the data folder on Flush. A key holds one type at a time; reading it as
// the other type gives the fallback. Without a file (tests, before start-up) it lives in memory.
class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.txt";  // inside the data folder

  // Loads `path` (a missing file is an empty store; a damaged one logs a line and starts empty)
  // and makes it the target of every later Flush. An empty path switches to memory only.
  static void SetFile(const std::string& path);
  static void UseMemory() { SetFile(""); }
  static const std::string& File();

  static bool HasKey(const std::string& key);
  static bool HoldsString(const std::string& key);  // the key is there and holds a text
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static int32_t GetInt(const std::string& key, int32_t fallback = 0);
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int32_t value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the whole store atomically when it changed since the last write; false if that failed
  // (logged; the values stay in memory and the next Flush tries again).
  static bool Flush();

  // Memory only, empty; for tests.
  static void Reset();
};

}  // namespace plk
