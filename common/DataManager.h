#pragma once
#include <functional>
#include <string>

// Loads, saves and repairs the one save record (pd::saveData). The file lives in the data folder
// that the engine hands over at start-up; every save rewrites it whole and atomically.
class DataManager {
 public:
  static constexpr const char* kDefaultSavePath = "coresaverRawFinal3";
  static inline std::string savePath = kDefaultSavePath;  // file name without the extension
  static constexpr const char* kExtension = ".gd";
  static constexpr size_t kMaxFileBytes = 4u << 20;  // a larger file is treated as unreadable

  static void Init() {}

  // Reads the file (or starts a fresh record when there is none), repairs it, then passes
  // control to the consent gate. A file that cannot be read is moved aside with a UTC stamp.
  static void Load();
  // Writes the live record; a failure is logged once and the game carries on.
  static void Save();
  // Restores the skin lists of a record written before they existed, and migrates its skins.
  static void VerifyData();

  static void SetDataFolder(const std::string& folder);
  static const std::string& DataFolder();
  static std::string FilePath();  // data folder + "/" + savePath + kExtension
  // Called at the end of Load; the game controller sets its consent gate here.
  static void SetConsentGate(std::function<void()> gate);

  struct SaveStats {
    int attempted = 0;
    int written = 0;
  };
  static const SaveStats& Stats();

  // Restores the save name and forgets the folder, the gate, the counters and the live record;
  // for tests.
  static void Reset();
};
