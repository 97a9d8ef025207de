/*
 * Keeps the player's progress between runs: a file in the data folder is decoded into pd::saveData
 * at start-up, and the live record is encoded back over that file on each save. The static methods
 * share the folder, the gate and the counters, so folder and gate must be set before Load, and
 * Load must run before Save. With no folder set, Load still provides a fresh record but Save
 * writes nothing. A file that fails to decode is renamed and play starts from first-start values.
 */
#include "common/DataManager.h"

#include <cassert>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "common/SaveDataCodec.h"
#include "common/pd.h"
#include "platform/FileIO.h"
#include "platform/Log.h"

namespace {

std::string dataFolder;
std::function<void()> consentGate;
DataManager::SaveStats stats;

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// The file's bytes, or why they cannot be taken as a save.
std::optional<std::vector<uint8_t>> ReadSaveFile(const std::string& path, std::string& error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read its size";
    return std::nullopt;
  }
  // The size is checked before the read, so an oversized file is never brought into memory;
  // exactly 4 MiB still passes.
  if (size > DataManager::kMaxFileBytes) {
    error = "it is " + std::to_string(size) + " bytes, more than a save can be";
    return std::nullopt;
  }
  auto bytes = plk::FileIO::ReadBytes(path);
  if (!bytes) error = "cannot open it";
  return bytes;
}

// Keeps an unreadable save next to the file under a new name, so nothing the player had is lost;
// returns that name, or an empty text when it could not be moved.
std::string MoveAside(const std::string& path) {
  std::string base = path + ".unreadable-" + UtcStamp();
  std::string aside = base;
  // A second failure within the same second meets a taken name, so -2 up to -99 are tried in turn.
  // The test after the loop is needed because the loop also ends when -99 is taken.
  for (int n = 2; plk::FileIO::Exists(aside) && n < 100; ++n) aside = base + "-" + std::to_string(n);
  if (plk::FileIO::Exists(aside) || !plk::FileIO::Rename(path, aside)) return "";
  return std::filesystem::path(aside).filename().string();
}

std::optional<SaveData> LoadFile(const std::string& path) {
  std::string error;
  std::optional<SaveData> data;
  std::vector<std::string> repairs;
  // Either step leaves its reason in error when it yields nothing, and repairs is filled only when
  // decoding succeeds, so a rejected file logs one warning instead of a list of repairs.
  if (auto bytes = ReadSaveFile(path, error)) data = SaveDataCodec::Decode(*bytes, error, &repairs);
  for (const std::string& r : repairs) plk::Log::Warning("Save file " + path + " repaired: " + r);
  if (data) return data;
  std::string aside = MoveAside(path);
  plk::Log::Warning("Save file " + path + " could not be read (" + error + "); " +
                    (aside.empty() ? "it could not be moved aside" : "kept as " + aside) +
                    ", starting from a fresh record");
  return std::nullopt;
}

// A write cut short by a crash leaves its temporary (save name + ".tmp." + process id) behind.
void RemoveStaleTemporaries(const std::string& path) {
  std::error_code ec;
  std::string prefix = std::filesystem::path(path).filename().string() + ".tmp.";
  for (std::filesystem::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
    // rfind with position 0 can match only at the start, so this is a prefix test; files moved
    // aside have ".unreadable-" there and are kept.
    if (it->path().filename().string().rfind(prefix, 0) == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace

void DataManager::SetDataFolder(const std::string& folder) { dataFolder = folder; }
const std::string& DataManager::DataFolder() { return dataFolder; }
void DataManager::SetConsentGate(std::function<void()> gate) { consentGate = std::move(gate); }
const DataManager::SaveStats& DataManager::Stats() { return stats; }

std::string DataManager::FilePath() { return dataFolder + "/" + savePath + kExtension; }

void DataManager::Load() {
  std::optional<SaveData> loaded;
  if (!dataFolder.empty()) {
    RemoveStaleTemporaries(FilePath());
    if (plk::FileIO::Exists(FilePath())) loaded = LoadFile(FilePath());
  }
  pd::saveData = std::make_unique<SaveData>(loaded ? std::move(*loaded) : SaveData());
  VerifyData();
  // Last, so that the gate sees a record whose skin lists are already repaired.
  if (consentGate) consentGate();
}

void DataManager::Save() {
  assert(pd::saveData && "DataManager::Load must run before anything saves");
  // Counted before every early return, so attempted minus written is the number of saves that did
  // not reach the file.
  ++stats.attempted;
  if (!pd::saveData) return;
  if (dataFolder.empty()) {
    plk::Log::Warning("Save skipped: no data folder is set");
    return;
  }
  std::vector<uint8_t> bytes = SaveDataCodec::Encode(*pd::saveData);
  plk::FileIO::MakeDirs(dataFolder);
  if (!plk::FileIO::WriteAtomic(FilePath(), bytes.data(), bytes.size())) {
    plk::Log::Warning("Save file " + FilePath() + " could not be written; the game goes on unsaved");
    return;
  }
  ++stats.written;
}

void DataManager::VerifyData() {
  SaveData& d = *pd::saveData;
  // A missing basicBalls marks the old format; the default constructor fills it, so a fresh record
  // skips this branch.
  if (!d.basicBalls) {
    // A save from before the skin collection: reset it and grant skins by the old progression.
    d.keys = 0;
    d.basicBalls = SaveData::NineFlags(1);
    d.fancyBalls = SaveData::NineFlags();
    d.fancyBallsEXP = SaveData::NineFlags();
    d.fancyBallsEXPMax = SaveData::FancyExpNeeded();
    d.keyBalls = SaveData::NineFlags();
    d.activeBallType = 0;
    d.gold = 0;
    struct Grant {
      int32_t threshold;
      SaveData::IntList SaveData::*list;
      int32_t index;
    };
    // No row for 11: reaching it grants nothing beyond 10.
    static const Grant kGrants[] = {
        {1, &SaveData::basicBalls, 1},  {2, &SaveData::basicBalls, 2},  {3, &SaveData::basicBalls, 3},
        {4, &SaveData::basicBalls, 4},  {5, &SaveData::basicBalls, 5},  {6, &SaveData::basicBalls, 6},
        {7, &SaveData::basicBalls, 7},  {8, &SaveData::basicBalls, 8},  {9, &SaveData::fancyBalls, 0},
        {10, &SaveData::fancyBalls, 1}, {12, &SaveData::fancyBalls, 2}, {13, &SaveData::fancyBalls, 3},
        {14, &SaveData::fancyBalls, 4}, {15, &SaveData::keyBalls, 0},   {16, &SaveData::keyBalls, 1},
        {17, &SaveData::keyBalls, 2},   {18, &SaveData::keyBalls, 3},   {19, &SaveData::keyBalls, 4},
    };
    // Thresholds add up: ballLoc 12 sets basic entries 1 to 8 and fancy entries 0 to 2, while
    // ballLoc 0 leaves only the first skin owned.
    for (const Grant& g : kGrants) {
      if (d.ballLoc >= g.threshold) (d.*g.list)->Set(g.index, 1);
    }
    // The later test wins: ballLoc 5 selects skin 1, while ballLoc 9 or more selects 9, the
    // catalogue id of fancy entry 0.
    if ((*d.basicBalls)[1] == 1) d.activeBallType = 1;
    if ((*d.fancyBalls)[0] == 1) d.activeBallType = 9;
  }
  // Checked apart from basicBalls, so a record that lacks just this list gains it and keeps its
  // gold, keys and skins.
  if (!d.rewardBalls) d.rewardBalls = SaveData::NineFlags();
}

void DataManager::Reset() {
  savePath = kDefaultSavePath;
  dataFolder.clear();
  consentGate = nullptr;
  stats = {};
  pd::saveData.reset();
}
