#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plk {

// Whole-file reads and crash-safe writes. A write goes to a temporary file in the same folder,
// is flushed to disk and renamed over the target, so readers see the old file or the new one.
class FileIO {
 public:
  static std::optional<std::vector<unsigned char>> ReadBytes(const std::string& path);
  static std::optional<std::string> ReadText(const std::string& path);
  static bool WriteAtomic(const std::string& path, const void* data, size_t size);
  static bool WriteAtomic(const std::string& path, const std::string& text);
  static bool Exists(const std::string& path);
  static bool MakeDirs(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);
  static bool Remove(const std::string& path);
  static std::string Join(const std::string& dir, const std::string& name);
};

}  // namespace plk
